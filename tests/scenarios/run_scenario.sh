#!/usr/bin/env bash
# Runs one driver script in a fresh copy of the demo content.
#   run_scenario.sh DRIVER CONTENT SCRIPT
# Directives in the script:
#   #! remove PATH   a content file or folder is absent for this scenario
#   #! empty PATH    a content file is present but empty
#   #! rename A B    a content file or folder is named B instead of A
#   #> LINE          the driver's output, line by line (the whole transcript is
#                    compared; the content folder is written $CONTENT)
set -uo pipefail
driver=$1 content=$2 script=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -al "$content" "$work/content"
while IFS= read -r line; do
  kind=${line#\#! }; kind=${kind%% *}
  path=${line#\#! $kind }; path=${path//\\//}
  case $kind in
    remove) rm -rf "$work/content/$path" ;;
    empty) rm -f "$work/content/$path"; : > "$work/content/$path" ;;
    rename) from=${path%% *}; to=${path#* }; mv "$work/content/$from" "$work/content/$to" ;;
  esac
done < <(grep '^#! ' "$script")
cd "$work/content"
actual=$("$driver" "$script")
status=$?
# Messages name full paths: the content folder is written as $CONTENT.
actual=${actual//"$work/content"/\$CONTENT}
printf '%s\n' "$actual"
if grep -q '^#>' "$script"; then
  expected=$(sed -n 's/^#> \{0,1\}//p' "$script")
  if [ "$actual" != "$expected" ]; then
    echo "--- transcript differs:"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$actual")
    exit 1
  fi
fi
exit $status
