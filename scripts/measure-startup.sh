#!/usr/bin/env bash
# Whole-process start-up of the course's windows: larventa-driver with a one-line
# script on the demo content; median wall time, CPU time and peak memory of RUNS runs.
#   measure-startup.sh [BUILD]
# Each run also times bench/bare_startup (a bare Qt program that creates fifteen
# windows and decodes the start pictures) right after, for the ratio.
# HOSTILE=1 replaces the six start pictures by the largest bitmaps the picture
# budget allows (what a hostile content folder can make the program decode).
set -euo pipefail
build=${1:-build}
runs=${RUNS:-15}
content=$(mktemp -d)
trap 'rm -rf "$content"' EXIT
"$build/larventa-tool" content generate "$content" >/dev/null
if [ "${HOSTILE:-0}" = 1 ]; then
  /usr/bin/python3 - "$content/xmages/logo" <<'PY'
import struct, sys
width, height = 2048, 2048          # the picture budget: 2048 x 2048 pixels
row = bytes((x * 7) & 0xFF for x in range(width * 3))
pixels = row * height
info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
data = b'BM' + struct.pack('<IHHI', 14 + 40 + len(pixels), 0, 0, 54) + info + pixels
for name in ('Excel1.bmp', 'Excel006.bmp', 'Excel001.bmp', 'Excel008.bmp', 'Excel010.bmp', 'MExcel.bmp'):
    open(f'{sys.argv[1]}/{name}', 'wb').write(data)
PY
fi
cd "$content"
echo "ended" > script.txt
times=() cpus=() mems=() bare=()
for _ in $(seq "$runs"); do
  read -r wall user sys mem < <( { /usr/bin/time -f '%e %U %S %M' "$OLDPWD/$build/larventa-driver" script.txt >/dev/null; } 2>&1 | tail -1)
  times+=("$wall") cpus+=("$(echo "$user + $sys" | bc)") mems+=("$mem")
  if [ -x "$OLDPWD/$build/bench/bare_startup" ]; then
    read -r wall < <( { /usr/bin/time -f '%e' "$OLDPWD/$build/bench/bare_startup" >/dev/null; } 2>&1 | tail -1)
    bare+=("$wall")
  fi
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "start-up: median wall $(median "${times[@]}") s, CPU $(median "${cpus[@]}") s, peak memory $(( $(median "${mems[@]}") / 1024 )) MB over $runs runs"
if [ ${#bare[@]} -gt 0 ]; then
  echo "bare Qt program (fifteen windows, six start pictures): median wall $(median "${bare[@]}") s;" \
    "ratio $(echo "scale=2; $(median "${times[@]}") / $(median "${bare[@]}")" | bc)"
fi
