#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, and those named as
# arguments (package.sh adds what making the package needs). Quiet and quick when everything is
# already there.
set -euo pipefail
packages=(cmake g++ pkg-config qt6-base-dev qt6-base-dev-tools libzip-dev libicu-dev
  libjpeg62-turbo-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-ipafont-gothic
  xvfb xauth xdotool imagemagick libjpeg-turbo-progs zip qt6-translations-l10n
  libpng-dev libgif-dev libwebp-dev libheif-dev libavif-dev libjxl-dev libtiff-dev
  libraw-dev webp libjxl-tools libheif-examples libavif-bin libtiff-tools libraw-bin
  libglib2.0-dev xdg-utils libimage-exiftool-perl dbus-daemon openbox ccache strace "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
