#!/usr/bin/env bash
# Starts the suite on the simulated card as a user meets it: the card plugged
# in and enabled, the engine server (mixcore) registered, and the mixer
# (mixdesk) started in the foreground. The mixer activates the engine server
# through COM as every client does. With DISPLAY set the mixer shows in a real
# X window; without it the mixer runs headless and writes a PNG of each of its
# windows, after every paint, to ZARN_SCREENSHOTS (build/screenshots/run
# unless set). Closing the mixer (its window, Ctrl-C or SIGTERM) ends the
# run: the script says how the mixer ended, disables the card, which ends the
# engine server too when it still runs, and ends with the mixer's exit status.
set -euo pipefail
build="${1:-build}"
bin="$build/bin"
# Whether the engine server still runs, as the card's console tells: one
# killed a moment ago, whose clients have seen it go, is ending, not running.
engine_runs() {
    local said
    said=$("$bin/zarn-card" status 2>/dev/null) || true
    [[ $'\n'$said == *$'\n'"engine server:  runs "* ]]
}
"$bin/zarn-card" plug >/dev/null
"$bin/zarn-card" enable >/dev/null
echo "The simulated card ($bin/zarn-card status):"
"$bin/zarn-card" status | sed 's/^/  /'
echo
"$bin/mixcore" -RegServer
if [ -n "${DISPLAY:-}" ]; then
    echo "Mixdesk starts on the X display $DISPLAY; close its window (or press Ctrl-C here) to end the run."
else
    export ZARN_SCREENSHOTS="${ZARN_SCREENSHOTS:-$build/screenshots/run}"
    mkdir -p "$ZARN_SCREENSHOTS"
    echo "No DISPLAY: Mixdesk runs headless and writes its windows as PNGs to"
    echo "  $(cd "$ZARN_SCREENSHOTS" && pwd)"
    echo "Press Ctrl-C to end the run."
fi
echo
"$bin/mixdesk" &
mixer=$!
# A program started in the background ignores Ctrl-C's SIGINT; this script
# hands it SIGTERM instead, which the mixer takes as a close. The engine
# server, which the mixer's activation starts in a session of its own, is
# no part of this terminal: Ctrl-C leaves it running for the card's
# disabling below to end.
interrupted=0
trap 'interrupted=1; kill -TERM "$mixer" 2>/dev/null || true' INT TERM
# A signal to this script ends a wait early; the mixer's own status comes
# once it has ended.
while :; do
    interrupted=0
    status=0
    wait "$mixer" || status=$?
    [ "$interrupted" = 1 ] || break
done
# The mixer's own exit statuses (README), else a signal's 128 + its number
# as the shell reports it; any other status is none the mixer ends with.
case $status in
    0) meaning="a normal end" ;;
    1) meaning="it failed, at its start or later; the reason is above" ;;
    2) meaning="a wrong command line" ;;
    8) meaning="its display went away" ;;
    255) meaning="the engine server closed under it, and its question whether to close too was answered Yes" ;;
    *) if [ "$status" -gt 128 ] && signal=$(kill -l "$status" 2>/dev/null); then
           meaning="killed by signal $((status - 128)), SIG$signal"
       else
           meaning="none of the mixer's exit statuses (README, the engine server)"
       fi ;;
esac
echo "mixdesk ended with exit status $status ($meaning)."
if engine_runs; then
    said="The simulated card is disabled again, which ends the engine server."
else
    said="The engine server had already ended; the simulated card is disabled again."
fi
"$bin/zarn-card" disable >/dev/null
echo "$said"
exit "$status"
