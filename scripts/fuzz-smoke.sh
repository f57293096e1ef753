#!/usr/bin/env bash
# A short run of every fuzz target (ASan + UBSan) over its seeds: SECONDS each.
#   fuzz-smoke.sh BUILD_DIR SECONDS
# Seeds: fuzz/seeds/NAME for target fuzz_NAME (rtf reads fuzz/seeds/richtext);
# dictionary: fuzz/NAME.dict or the dictionary of the target's .cmake part.
set -euo pipefail
build=$1 seconds=$2
cd "$(dirname "$0")/.."
targets=$(grep -ho 'add_larventa_fuzzer(fuzz_[a-z_0-9]*' fuzz/*.cmake | sed 's/.*(//')
cmake --build "$build" -j 2 --target $targets
status=0
for target in $targets; do
  name=${target#fuzz_}
  seeds=fuzz/seeds/$name
  [ -d "$seeds" ] || seeds=fuzz/seeds/$(basename "$(grep -l "$target" fuzz/*.cmake)" .cmake)
  part=$(basename "$(grep -l "$target" fuzz/*.cmake)" .cmake)
  dict=fuzz/$name.dict; [ -f "$dict" ] || dict=fuzz/$part.dict
  corpus=$(mktemp -d)
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  args=(-max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1)
  [ -f "$dict" ] && args+=(-dict="$dict")
  echo "== $target ($seconds s)"
  if ! "$build/fuzz/$target" "${args[@]}" "$corpus" 2>"$corpus.log"; then
    tail -40 "$corpus.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$corpus.log" || true
  fi
  rm -rf "$corpus" "$corpus.log"
done
exit $status
