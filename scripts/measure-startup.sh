#!/usr/bin/env bash
# Whole-process start-up of the course's windows: larventa-driver with a one-line
# script on the demo content; median wall time and peak memory of RUNS runs.
set -euo pipefail
build=${1:-build}
runs=${RUNS:-15}
content=$(mktemp -d)
trap 'rm -rf "$content"' EXIT
"$build/larventa-tool" content generate "$content" >/dev/null
cd "$content"
echo "ended" > script.txt
times=() mems=()
for _ in $(seq "$runs"); do
  out=$( { /usr/bin/time -f '%e %M' "$OLDPWD/$build/larventa-driver" script.txt >/dev/null; } 2>&1 | tail -1)
  times+=("${out% *}") mems+=("${out#* }")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "start-up: median $(median "${times[@]}") s, peak memory median $(( $(median "${mems[@]}") / 1024 )) MB over $runs runs"
