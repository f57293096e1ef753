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
times=() cpus=() mems=()
for _ in $(seq "$runs"); do
  read -r wall user sys mem < <( { /usr/bin/time -f '%e %U %S %M' "$OLDPWD/$build/larventa-driver" script.txt >/dev/null; } 2>&1 | tail -1)
  times+=("$wall") cpus+=("$(echo "$user + $sys" | bc)") mems+=("$mem")
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "start-up: median wall $(median "${times[@]}") s, CPU $(median "${cpus[@]}") s, peak memory $(( $(median "${mems[@]}") / 1024 )) MB over $runs runs"
