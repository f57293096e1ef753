#!/bin/sh
# Side-by-side figures of the formula engine and hyperformula on the same
# generated sheet (bench/engine_sheet.h, bench/hyperformula/compare.js):
# full build and calculation, recalculation after editing A1, peak memory.
#   bench/compare_hyperformula.sh [BUILD_DIR] [N...]
# BUILD_DIR defaults to build; N defaults to 10000 100000.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
[ $# -gt 0 ] && shift
sizes=${*:-10000 100000}
engine="$build/bench/engine_compare"
[ -x "$engine" ] || engine="$build/engine_compare"
[ -x "$engine" ] || { echo "build the engine_compare target first (cmake --build $build --target engine_compare)" >&2; exit 1; }
[ -d "$here/hyperformula/node_modules/hyperformula" ] || (cd "$here/hyperformula" && npm install --no-audit --no-fund >/dev/null)

peak() {  # peak resident memory of a command in MB, its output on stdout
  out=$(/usr/bin/time -v "$@" 2>/tmp/compare-time.$$) || { cat /tmp/compare-time.$$ >&2; exit 1; }
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' /tmp/compare-time.$$)
  rm -f /tmp/compare-time.$$
  printf '%s\tpeak_MB=%s\n' "$out" "$((kb / 1024))"
}

for n in $sizes; do
  e=$(peak "$engine" "$n")
  h=$(peak node --max-old-space-size=16384 "$here/hyperformula/compare.js" "$n")
  echo "$e"
  echo "$h"
  python3 - "$e" "$h" <<'PY'
import sys
def fields(line):
    return {k: v for k, v in (f.split('=', 1) for f in line.split('\t')[1:] if '=' in f)}
e, h = fields(sys.argv[1]), fields(sys.argv[2])
for key, label in (('build+calc_ms', 'build+calc wall ms'), ('build+calc_cpu_ms', 'build+calc CPU ms'),
                   ('recalc_after_edit_ms', 'recalc after edit wall ms'),
                   ('recalc_after_edit_cpu_ms', 'recalc after edit CPU ms'), ('peak_MB', 'peak memory MB')):
    a, b = float(e[key]), float(h[key])
    print(f"  N={e['N']} {label}: engine {a:g}, hyperformula {b:g}, ratio {b / a:.1f}x" if a else f"  {label}: engine 0")
PY
done
