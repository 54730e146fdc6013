#!/usr/bin/env bash
# Installs what is missing, builds the client and runs it (headless where there is no display).
# Extra arguments go to the client, for example: tools/run.sh --frames 600
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

BUILD_DIR=${TARNELS_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNELS_TESTS=OFF -DTARNELS_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target tarnels

exec "$BUILD_DIR/app/tarnels" "$@"
