#!/usr/bin/env bash
# larventa-course on a small installed tree of its own: the first start makes
# the pupil's folder (links to the course, real folders for the pupil's work)
# and starts the program there; a later start after an upgrade links new files
# and drops links to removed ones; a broken earlier folder or a home without
# room gives a clear message and loses no file.
#   starter_test.sh STARTER
set -uo pipefail
starter=$(realpath "$1")
work=$(mktemp -d)
trap 'mountpoint -q "$work/full" && umount "$work/full"; rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

prefix="$work/usr"
mkdir -p "$prefix/bin" "$prefix/share/larventa/content/doc/prim/prim1/oper" "$prefix/share/larventa/content/doc/prim/prim1/post" \
  "$prefix/share/larventa/content/doc/topic" "$prefix/share/larventa/content/xmages"
echo article >"$prefix/share/larventa/content/doc/topic/logo.rtf"
echo blank >"$prefix/share/larventa/content/doc/prim/oper000"
echo old >"$prefix/share/larventa/content/doc/prim/prim1/prim01.rtf"
printf 'doc/prim/prim1/oper\ndoc/prim/prim1/post\n' >"$prefix/share/larventa/writable-folders"
cp "$starter" "$prefix/bin/larventa-course"
printf '#!/bin/sh\npwd\n' >"$prefix/bin/larventa"
chmod +x "$prefix/bin/larventa"
export HOME="$work/home" XDG_DATA_HOME=
mkdir -p "$HOME"
own="$HOME/.local/share/larventa/content"

# First start: the program runs in the pupil's folder.
[ "$("$prefix/bin/larventa-course")" = "$own" ] || fail "the program did not start in the pupil's folder"
[ -L "$own/doc/topic" ] && [ -L "$own/doc/prim/oper000" ] && [ -L "$own/doc/prim/prim1/prim01.rtf" ] || fail "course files not linked"
for folder in oper post; do
  [ -d "$own/doc/prim/prim1/$folder" ] && [ ! -L "$own/doc/prim/prim1/$folder" ] || fail "$folder is not a real folder"
done
[ "$(stat -c %a "$HOME/.local/share/larventa")" = 700 ] || fail "the pupil's folder is open to others"
echo saved >"$own/doc/prim/prim1/post/post101"

# An upgrade adds a file and removes one; the pupil's file stays.
echo new >"$prefix/share/larventa/content/doc/prim/prim1/prim02.rtf"
rm "$prefix/share/larventa/content/doc/prim/prim1/prim01.rtf"
"$prefix/bin/larventa-course" --prepare || fail "the second start failed"
[ -L "$own/doc/prim/prim1/prim02.rtf" ] || fail "the new file was not linked"
[ -e "$own/doc/prim/prim1/prim01.rtf" ] || [ -L "$own/doc/prim/prim1/prim01.rtf" ] && fail "the link to a removed file stayed"
[ "$(cat "$own/doc/prim/prim1/post/post101")" = saved ] || fail "the pupil's file changed"

# A broken earlier folder: a link where the pupil's folder belongs. Nothing is changed.
mkdir "$work/elsewhere"
mv "$own/doc/prim/prim1/post" "$work/post-kept"
ln -s "$work/elsewhere" "$own/doc/prim/prim1/post"
message=$("$prefix/bin/larventa-course" --prepare 2>&1) && fail "a link in place of a working folder was accepted"
echo "$message" | grep -q "ссылка" || fail "no clear message for the link: $message"
[ -L "$own/doc/prim/prim1/post" ] && [ -z "$(ls -A "$work/elsewhere")" ] || fail "the broken folder was changed"
rm "$own/doc/prim/prim1/post" && mv "$work/post-kept" "$own/doc/prim/prim1/post"

# A pupil's own file where a course link belongs is kept.
rm "$own/doc/prim/oper000" && echo mine >"$own/doc/prim/oper000"
"$prefix/bin/larventa-course" --prepare 2>/dev/null || fail "a pupil's own file stopped the start"
[ "$(cat "$own/doc/prim/oper000")" = mine ] || fail "a pupil's own file was replaced"

# A home without room (a full tmpfs; root only).
mkdir "$work/full"
if mount -t tmpfs -o size=16k,nr_inodes=8 tmpfs "$work/full" 2>/dev/null; then
  head -c 1000000 /dev/zero >"$work/full/filler" 2>/dev/null
  message=$(HOME="$work/full" "$prefix/bin/larventa-course" --prepare 2>&1) && fail "a full home was accepted"
  echo "$message" | grep -q "нет места" || fail "no clear message for a full home: $message"
fi
[ $status -eq 0 ] && echo "starter: first start, upgrade, broken folder, pupil's own file, full home: all as expected"
exit $status
