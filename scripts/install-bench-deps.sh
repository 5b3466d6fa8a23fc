#!/usr/bin/env bash
# Installs what the benchmarks compare against: vipsthumbnail (thumbnails) and djpeg (decoding).
set -euo pipefail
"$(dirname "$0")/install-deps.sh"
missing=()
for p in libvips-tools libjpeg-turbo-progs; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
