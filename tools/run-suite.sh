#!/usr/bin/env bash
# Starts the suite on the simulated card: the card plugged in and enabled, the
# engine server (mixcore) registered and running in the background. The server
# ends when the card is disabled (`zarn-card disable`) or this script is
# interrupted. The mixer (mixdesk) and the programs around the server are not
# built yet.
set -euo pipefail
bin="${1:-build}/bin"
"$bin/zarn-card" plug >/dev/null
"$bin/zarn-card" enable >/dev/null
echo "The simulated card ($bin/zarn-card status):"
"$bin/zarn-card" status | sed 's/^/  /'
echo
"$bin/mixcore" -RegServer
"$bin/mixcore" &
server=$!
trap 'kill "$server" 2>/dev/null || true' INT TERM
echo "Engine server mixcore running (pid $server) on the simulated card."
echo "Clients reach it as the COM class ZarnVarimix; '$bin/zarn-card disable' ends it."
echo
echo "The suite built so far, in $bin:"
ls -1 "$bin" | sed 's/^/  /'
wait "$server" || true
echo "mixcore ended."
