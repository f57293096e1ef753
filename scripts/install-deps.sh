#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when missing.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-multimedia-dev libqt6svg6
  libzip-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation fonts-dejavu-core
  clang libclang-rt-14-dev
  python3 python3-olefile time bc
  # LibreOffice Calc with its X11 display plugin: the course's spreadsheet
  # button opens it for the pupil, and the round-trip tests use it headless
  libreoffice-calc libreoffice-l10n-ru
  # the end-to-end test on a real X display
  xvfb openbox xdotool x11-utils imagemagick
  # the spelling check of the course's articles
  hunspell hunspell-ru hunspell-en-us
  # the school package: building, checking and installing it
  dpkg-dev lintian appstream desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
