#!/usr/bin/env bash
# Starts the suite on the simulated card. Until the engine server and the mixer
# exist, it says what will run and shows the parts that are already built.
set -euo pipefail
bin="${1:-build}/bin"
echo "Zarn: the main program will be the engine server (mixcore) with the mixer (mixdesk) on the simulated card."
echo "Built so far in $bin:"
ls -1 "$bin" | grep -v '_tests$' | sed 's/^/  /'
