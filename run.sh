#!/usr/bin/env bash
# Installs what is missing, builds, and starts the viewer. Arguments go to the viewer
# (at most one: the path of a photo to show).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh --target Lumika2 Lumika2Clean  # the program folder; the tests are test.sh's
exec build/Lumika2/Lumika2 "$@"
