#!/usr/bin/env bash
# Builds the Debian package dist/lumika2_<version>_amd64.deb (a Release build, installed under
# /usr: the program folder in /usr/lib/lumika2, the command /usr/bin/lumika2, the desktop entry,
# the icons and the AppStream file). Installs what it needs first, like the other scripts.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh dpkg-dev fakeroot file librsvg2-bin lintian desktop-file-utils appstream
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
fi
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DLUMIKA_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr "${launcher[@]}" >/dev/null
cmake --build build-package -j2
rm -f build-package/lumika2_*.deb
(cd build-package && cpack -G DEB >/dev/null)
mkdir -p dist
mv build-package/lumika2_*.deb dist/
ls dist/lumika2_*.deb
