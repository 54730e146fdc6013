#!/usr/bin/env bash
# Installs what is missing, builds the test configuration with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Ends with CTest's summary line.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-deps.sh

BUILD_DIR=${TARNELS_TEST_BUILD_DIR:-build-test}
JOBS=${TARNELS_JOBS:-$(nproc)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Local-time texts in tests are fixed to one zone.
export TZ=${TARNELS_TEST_TZ:-Asia/Shanghai}

cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARNELS_SANITIZE=ON -DTARNELS_BENCH=OFF >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
cd "$BUILD_DIR"
ctest -j "$JOBS" --output-on-failure --timeout 300
