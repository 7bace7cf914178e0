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
# The engine server holds an flock on its single-instance file in the runtime
# folder for as long as it runs; the kernel's table of locks tells, and who
# holds it. A server killed a moment ago holds it until the kernel has
# closed its files, after its socket (which its clients have seen go): one
# whose every thread is on its way out has ended.
runtime="${ZARN_RUNTIME:-${XDG_RUNTIME_DIR:+$XDG_RUNTIME_DIR/zarn}}"
runtime="${runtime:-/tmp/zarn-$(id -u)}"
engine_lock="$runtime/mutex-Qor%20Zarn%20Varimix.owner"
# The pid holding the lock, from /proc/locks ("<n>: FLOCK ADVISORY WRITE
# <pid> <major>:<minor>:<inode> ..."). The kernel hands that table out a page
# at a time, and a held lock may be passed over while others are released:
# it is read again when the lock is not in it.
engine_holder() {
    [ -e "$engine_lock" ] || return 0
    local dev id reading
    dev=$((16#$(stat -c %D "$engine_lock")))
    id=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) \
        "$(stat -c %i "$engine_lock")")
    for reading in 1 2 3; do
        awk -v id="$id" '$2 == "FLOCK" && $6 == id { print $5; found = 1; exit } END { exit !found }' \
            /proc/locks && return 0
    done
    return 0
}
# Whether a thread (/proc/<pid>/task/<tid>) is on its way out: exited or
# exiting (PF_EXITING), killed by a signal (PF_SIGNALED), or with a SIGKILL
# pending that it has not run to take yet.
thread_ending() {
    local stat rest mask
    stat=$(cat "$1/stat" 2>/dev/null) || return 0
    rest=${stat##*) }
    set -- $rest "$1"
    case $1 in Z | X) return 0 ;; esac
    (($7 & 0x404)) && return 0
    for mask in $(awk '/^(SigPnd|ShdPnd):/ { print $2 }' "${!#}/status" 2>/dev/null); do
        ((16#$mask & 0x100)) && return 0
    done
    return 1
}
engine_runs() {
    local pid task
    pid=$(engine_holder)
    [ -n "$pid" ] || return 1
    for task in /proc/"$pid"/task/*; do
        [ -e "$task" ] || continue
        thread_ending "$task" || return 0
    done
    return 1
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
