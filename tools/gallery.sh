#!/usr/bin/env bash
# Draws every window of the window table headless with the sample resources into
# build/gallery/<id>_<key>.png, and all of them with their ids into build/gallery/contact_sheet.png.
# Uses the test build (build-test/, as tools/test.sh configures it).
#   tools/gallery.sh [OUT_DIR [--window WxH] [ID ...]]   another folder, frame size or some windows
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

BUILD_DIR=${TARNELS_TEST_BUILD_DIR:-build-test}
OUT=${1:-build/gallery}
shift || true
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export TZ=${TARNELS_TEST_TZ:-Asia/Shanghai}
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNELS_SANITIZE=ON >/dev/null
fi
cmake --build "$BUILD_DIR" -j "${TARNELS_JOBS:-$(nproc)}" --target window_gallery
mkdir -p "$OUT"
rm -f "$OUT"/*.png
# The windows' writable files go to a folder of this run, not the user's.
RUN_DATA=$(mktemp -d)
trap 'rm -rf "$RUN_DATA"' EXIT
TARNELS_WRITABLE_PATH="$RUN_DATA/" "$BUILD_DIR/tests/Classes/UIWindow/gallery/window_gallery" "$OUT" "$@"
