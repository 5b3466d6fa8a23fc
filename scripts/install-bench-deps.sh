#!/usr/bin/env bash
# Installs what the benchmarks compare against: vipsthumbnail (thumbnails), djpeg (decoding),
# cjpeg (encoding, beside the save as displayed), the viewers feh and qimgv (start-up to the
# photo on screen), and what that start-up benchmark needs to run them: the virtual X server
# (xvfb-run) and the X library it reads the screen with.
set -euo pipefail
"$(dirname "$0")/install-deps.sh"
missing=()
for p in libvips-tools libjpeg-turbo-progs feh qimgv xvfb xauth libxcb1-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
