#!/usr/bin/env bash
# Runs a test program under Wine for ctest. Now and then Wine ends at once,
# without the program having started (a test program always prints its
# first line): that run is made once more, and said so. Any run in which
# the program printed something stands as it is.
# Usage: scripts/windows/wine_test.sh PROGRAM.exe [ARGUMENT...]
set -u
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for attempt in 1 2; do
    wine "$@" > "$out" 2>&1
    status=$?
    if [ "$status" -eq 0 ] || [ -s "$out" ] || [ "$attempt" -eq 2 ]; then
        cat "$out"
        exit "$status"
    fi
    echo "wine_test: Wine ended with status $status before $1 printed anything; run once more" >&2
done
