#!/usr/bin/env bash
# Prints each test the last ctest run skipped, with the reason the test gave
# (GoogleTest's GTEST_SKIP message), from the run's log, whether a ctest entry
# ran one test case or a whole suite:
#   tools/skipped-tests.sh [build folder]
set -euo pipefail
log="${1:-build}/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Test: / { reason = ""; inskip = 0; next }
  /: Skipped$/             { reason = ""; inskip = 1; next }
  /^\[  SKIPPED \]/        { if (inskip) { name = $0; sub(/^\[  SKIPPED \] /, "", name); sub(/, where GetParam.*| \([0-9]+ ms\)$/, "", name);
                               skipped[name] = reason; inskip = 0 } next }
  inskip                   { reason = reason (reason == "" ? "" : " ") $0; next }
  END {
    n = 0; for (t in skipped) n++
    if (n == 0) exit
    print "Skipped tests and why:"
    for (t in skipped) print "  " t ": " (skipped[t] == "" ? "(no reason given)" : skipped[t]) | "sort"
  }
' "$log"
