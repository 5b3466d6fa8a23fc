#!/usr/bin/env bash
# Configures and builds into build/ (the program folder is build/Lumika2). Arguments go to the
# build step, e.g. `scripts/build.sh --target Lumika2`; without them everything is built.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(pwd)}"  # paths in the cache relative to the tree
  export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"  # so another clone's objects are reused
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build -j2 "$@"
