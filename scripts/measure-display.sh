#!/usr/bin/env bash
# The course on a real X display (Xvfb with openbox), timed from outside:
#   start-up: from starting the process to the start window on the screen with
#             its header band painted (the screen is polled pixel by pixel);
#   exit:     from the Return that answers Yes to "Выход" to the process's end.
# Median of RUNS runs.
#   measure-display.sh [BUILD]
set -euo pipefail
build=$(realpath "${1:-build}")
runs=${RUNS:-7}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../tests/display/x_session.sh"
work=$(mktemp -d)
trap 'stop_x_session; rm -rf "$work"' EXIT
start_x_session "$work/x"
"$build/larventa-tool" content generate "$work/content" >/dev/null

now() { date +%s%N; }
starts=() exits=()
for _ in $(seq "$runs"); do
  t0=$(now)
  (cd "$work/content" && exec "$build/larventa") >/dev/null 2>&1 &
  app=$!
  win=$(window_of "Excel 2007 табличный процессор" 20)
  read -r x y < <(client_origin "$win")
  # The header band's dark green, below the section menu.
  until [ "$(pixel $((x + 100)) $((y + 60)))" = "39,101,27" ]; do :; done
  t1=$(now)
  starts+=($(((t1 - t0) / 1000000)))
  sleep 0.5
  click "$win" 765 20
  sleep 0.4
  xdotool key Up Return
  window_of "Confirm" 5 >/dev/null
  sleep 0.2
  t2=$(now)
  xdotool key Return
  while kill -0 "$app" 2>/dev/null; do sleep 0.005; done
  t3=$(now)
  wait "$app" || true
  exits+=($(((t3 - t2) / 1000000)))
done
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
echo "start-up to the painted start window: median $(median "${starts[@]}") ms (runs: ${starts[*]})"
echo "Выход → Yes to the end of the process: median $(median "${exits[@]}") ms (runs: ${exits[*]})"
