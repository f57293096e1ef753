#!/usr/bin/env bash
# `larventa-tool workbook set` on a file system that runs full, with a pupil's
# workbook far smaller than any write buffer: the save fails, says so, and the
# file stays byte for byte (both a workbook stream file and a bare .xlsx).
# Needs a small tmpfs (root); exits 77 (skipped) where none can be mounted.
#   full_disk_test.sh LARVENTA_TOOL
set -uo pipefail
tool=$(realpath "$1")
work=$(mktemp -d)
disk="$work/disk"
mkdir -p "$disk"
if ! mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null; then
  echo "skipped: no small tmpfs can be mounted here"
  rm -rf "$work"
  exit 77
fi
trap 'umount "$disk"; rm -rf "$work"' EXIT

"$tool" content generate "$work/content" >/dev/null || exit 1
cp "$work/content/doc/prim/oper000" "$disk/book"
/usr/bin/python3 - "$disk/book" "$disk/book.xlsx" <<'PY' || exit 1
import io, sys, olefile
data = open(sys.argv[1], 'rb').read()
with olefile.OleFileIO(io.BytesIO(data[12:])) as cfb:
    open(sys.argv[2], 'wb').write(cfb.openstream('Package').read())
PY
# Fill what is left of the disk.
head -c 1000000 /dev/zero >"$disk/filler" 2>/dev/null
status=0
for file in book book.xlsx; do
  cp "$disk/$file" "$work/$file.before"
  if "$tool" workbook set "$disk/$file" A1 5 2>"$work/err"; then
    echo "FAIL: $file: the save on a full disk reported success"
    status=1
  fi
  grep -q "Stream write error\|Cannot create file" "$work/err" || { echo "FAIL: $file: no error message"; cat "$work/err"; status=1; }
  cmp -s "$disk/$file" "$work/$file.before" || { echo "FAIL: $file changed: $(stat -c %s "$disk/$file") bytes"; status=1; }
  ls -a "$disk" | grep -q '\.new$' && { echo "FAIL: $file: a file was left beside it"; status=1; }
done
[ $status -eq 0 ] && echo "passed: $(stat -c %s "$disk/book")-byte workbook and $(stat -c %s "$disk/book.xlsx")-byte package kept on a full disk"
exit $status
