#!/usr/bin/env bash
# Starts the suite on the simulated card. The engine server (mixcore) and the
# mixer (mixdesk) are not built yet: until they are, this shows the simulated
# card and the programs and libraries already in the install folder.
set -euo pipefail
bin="${1:-build}/bin"
echo "Zarn: the main program will be the engine server (mixcore) with the mixer (mixdesk) on the simulated card."
echo
echo "The simulated card ($bin/zarn-card status):"
"$bin/zarn-card" status | sed 's/^/  /'
echo
echo "Built so far in $bin:"
ls -1 "$bin" | grep -Ev '_tests$|test' | sed 's/^/  /'
