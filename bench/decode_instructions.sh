#!/usr/bin/env bash
# Instructions per decoded stream event under callgrind, for 100 and 10,000 events, against
# Python's json on the same input. Prints one Markdown table.
#   bench/decode_instructions.sh build/bench/chunk_decode_bench
set -euo pipefail
program=${1:?the chunk_decode_bench program}
here=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

collected() { # the instruction count callgrind reports for a run
  grep -o 'Collected : [0-9]*' "$1" | grep -o '[0-9]*$'
}

echo "| reader | events | instructions per event |"
echo "|---|---|---|"
for events in 100 10000; do
  valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/cg.$events" \
    "$program" "$events" >/dev/null 2>"$out/log.$events"
  echo "| brimlark | $events | $(($(collected "$out/log.$events") / events)) |"
done
# The interpreter itself, not a wrapper script that would exec it out of valgrind's sight.
python=$(python3 -c 'import sys; print(sys.executable)')
# Python cannot mark its loop, so the cost of one event is the difference of two runs.
for events in 100 10100; do
  valgrind --tool=callgrind --callgrind-out-file="$out/py.$events" \
    "$python" "$here/python_json_decode.py" "$events" >/dev/null 2>"$out/pylog.$events"
done
per_event=$((($(collected "$out/pylog.10100") - $(collected "$out/pylog.100")) / 10000))
echo "| Python json | 10000 (difference of 10100 and 100) | $per_event |"
