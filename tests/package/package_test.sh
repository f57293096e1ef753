#!/usr/bin/env bash
# The school package end to end: built with CPack, checked by lintian,
# installed with apt, used by two pupils through the installed starter, removed.
# Each pupil's saved example lies in their own folder, the other pupil can
# neither read nor change it, the installed files do not change, and removing
# the package leaves the pupils' files alone. Needs root and apt; exits 77
# (skipped) without them. Cleans up its users and the package.
#   package_test.sh BUILD_DIR
set -uo pipefail
build=$(realpath "$1")
[ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null && command -v useradd >/dev/null ||
  { echo "skipped: needs root, apt and useradd"; exit 77; }
dpkg-query -W -f='${Status}' larventa 2>/dev/null | grep -q "install ok installed" &&
  { echo "skipped: a larventa package is installed here already"; exit 77; }

work=$(mktemp -d)
chmod 755 "$work"
users=(larvtest-a-$$ larvtest-b-$$)
status=0
fail() { echo "FAIL: $*"; status=1; }
cleanup() {
  for user in "${users[@]}"; do id "$user" >/dev/null 2>&1 && userdel -r "$user" >/dev/null 2>&1; done
  dpkg-query -W -f='${Status}' larventa 2>/dev/null | grep -q installed && apt-get purge -y -qq larventa >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$work"/package/larventa_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, installed size $(dpkg-deb -f "$deb" Installed-Size) KiB"
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
grep '^E:' "$work/lintian.log" && fail "lintian reports errors"

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; echo "FAIL: apt install"; exit 1; }
installed_sums() { find /usr/share/larventa /usr/bin/larventa /usr/bin/larventa-course -type f -exec md5sum {} + | sort; }
installed_sums >"$work/before"
appstreamcli validate --no-net /usr/share/metainfo/org.larventa.Excel.metainfo.xml >/dev/null || fail "AppStream metadata"
desktop-file-validate /usr/share/applications/org.larventa.Excel.desktop || fail "desktop entry"

# Example 1:01 as the pupil does it: create, type, save; leaving stores the working file.
cat >"$work/save.scn" <<'SCN'
menu Form1.N4
click Form1234.Panel11
click Form12.BitBtn4
type Form12.OleContainer1 A1 =ОТБР(-7,8)
click Form12.BitBtn13
click Form12.SpeedButton3
messages
SCN
chmod 644 "$work/save.scn"
for user in "${users[@]}"; do
  useradd -m -s /bin/sh "$user" || { fail "useradd $user"; continue; }
  runuser -u "$user" -- larventa-course --prepare || fail "$user: the starter did not prepare the folder"
  folder=$(runuser -u "$user" -- sh -c 'echo ${XDG_DATA_HOME:-$HOME/.local/share}/larventa/content')
  [ -L "$folder/doc/topic" ] && [ -d "$folder/doc/prim/prim1/post" ] && [ ! -L "$folder/doc/prim/prim1/post" ] ||
    fail "$user: the folder is not links plus real working folders"
  out=$(runuser -u "$user" -- sh -c "cd '$folder' && QT_QPA_PLATFORM=offscreen '$build/larventa-driver' '$work/save.scn'" 2>&1)
  echo "$out" | grep -q "Текущий ПРИМЕР сохранен на диске." || fail "$user: the save was not reported: $out"
  for file in post/post101 oper/oper101; do
    [ -f "$folder/doc/prim/prim1/$file" ] && [ "$(stat -c %U "$folder/doc/prim/prim1/$file")" = "$user" ] ||
      fail "$user: $file is not the pupil's own file in the pupil's folder"
  done
  # A second start finds everything as it was.
  runuser -u "$user" -- larventa-course --prepare || fail "$user: the second preparation failed"
done
a=$(runuser -u "${users[0]}" -- sh -c 'echo $HOME')/.local/share/larventa/content/doc/prim/prim1/post/post101
runuser -u "${users[1]}" -- cat "$a" >/dev/null 2>&1 && fail "one pupil can read the other's saved example"
runuser -u "${users[1]}" -- sh -c "echo x >> '$a'" 2>/dev/null && fail "one pupil can change the other's saved example"

# The installed program comes up for a pupil and keeps running until stopped.
runuser -u "${users[0]}" -- env QT_QPA_PLATFORM=offscreen timeout 4 larventa-course >"$work/run.log" 2>&1
[ $? -eq 124 ] || { cat "$work/run.log"; fail "the installed program did not stay up"; }

installed_sums >"$work/after"
cmp -s "$work/before" "$work/after" || fail "files under the installed prefix changed"
apt-get purge -y -qq larventa >/dev/null 2>&1 || fail "apt purge"
[ -f "$a" ] || fail "removing the package removed a pupil's file"
[ $status -eq 0 ] && echo "package installed, used by two pupils and removed: all as expected"
exit $status
