#!/usr/bin/env bash
# Installs what is missing, builds the test configuration and runs every test. Ends with
# CTest's summary line.
#   tools/test.sh              Debug with AddressSanitizer and UndefinedBehaviorSanitizer
#   tools/test.sh --optimised  RelWithDebInfo, as the program ships (no benchmarks)
# With TARNELS_BUILD_ONLY=1 it builds and stops before the tests.
set -euo pipefail
cd "$(dirname "$0")/.."

MODE=sanitize
case "${1:-}" in
  "") ;;
  --optimised) MODE=optimised ;;
  *) echo "usage: tools/test.sh [--optimised]" >&2; exit 2 ;;
esac

tools/install-deps.sh

JOBS=${TARNELS_JOBS:-$(nproc)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Local-time texts in tests are fixed to one zone.
export TZ=${TARNELS_TEST_TZ:-Asia/Shanghai}

if [ "$MODE" = sanitize ]; then
  BUILD_DIR=${TARNELS_TEST_BUILD_DIR:-build-test}
  # Line tables are all a sanitizer report's stack needs.
  CONFIG=(-DCMAKE_BUILD_TYPE=Debug -DTARNELS_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1)
else
  BUILD_DIR=${TARNELS_OPTIMISED_BUILD_DIR:-build-test-optimised}
  # Line tables here too: a quarter less to compile than full -g.
  CONFIG=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARNELS_SANITIZE=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
    "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
fi

# Unity batches compile a test build in a third of the time, and the test code itself is compiled
# lean (see tests/CMakeLists.txt); position-dependent programs start faster (see CMakeLists.txt).
cmake -S . -B "$BUILD_DIR" -G Ninja "${CONFIG[@]}" -DTARNELS_BENCH=OFF \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
  -DTARNELS_LEAN_TEST_CODE=ON >/dev/null
cmake --build "$BUILD_DIR" -j "$JOBS"
[ "${TARNELS_BUILD_ONLY:-0}" = 1 ] && exit 0
cd "$BUILD_DIR"
ctest -j "$JOBS" --output-on-failure --timeout 600
