#!/usr/bin/env bash
# Starts the suite on the simulated card: the card plugged in and enabled, the
# engine server (mixcore) registered and running in the background. The server
# ends when the card is disabled (`zarn-card disable`) or this script is
# interrupted (Ctrl-C), which hands the server SIGTERM: it ends through its
# normal shutdown. The script ends with the server's exit status and says what
# it means. The mixer (mixdesk) and the programs around the server are not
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
# A server started in the background ignores Ctrl-C's SIGINT; this script
# hands it SIGTERM instead.
interrupted=0
trap 'interrupted=1; kill -TERM "$server" 2>/dev/null || true' INT TERM
echo "Engine server mixcore running (pid $server) on the simulated card."
echo "Clients reach it as the COM class ZarnVarimix; '$bin/zarn-card disable' ends it."
echo
echo "The suite built so far, in $bin:"
ls -1 "$bin" | sed 's/^/  /'
# A signal to this script ends a wait early; the server's own status comes
# once it has ended.
while :; do
    interrupted=0
    status=0
    wait "$server" || status=$?
    [ "$interrupted" = 1 ] || break
done
case $status in
    0) meaning="a normal end" ;;
    1) meaning="its registration could not be written" ;;
    3) meaning="it could not register itself or Mixcoreps" ;;
    4) meaning="no card" ;;
    5) meaning="its window could not be made" ;;
    6) meaning="its class object could not be registered" ;;
    *) if [ "$status" -gt 128 ]; then meaning="killed by signal $((status - 128))"; else meaning="unknown"; fi ;;
esac
echo "mixcore ended with exit status $status ($meaning)."
exit "$status"
