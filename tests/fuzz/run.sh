#!/usr/bin/env bash
# Runs one libFuzzer target of the fuzz build over its corpus, with the suppressions the targets
# need: ubsan.supp (Debian rapidjson's first push onto its empty stack) and lsan.supp (what
# fontconfig keeps for the process). New inputs go to a scratch folder; an input that crashes or
# leaks is written into the target's corpus folder, so the corpus test keeps it once it is mended
# (a slow one only past the time-out: on a busy machine a slow input is no finding).
#   tests/fuzz/run.sh <target> [seconds, default 60] [fuzz build folder, default build-fuzz]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
target=${1:?usage: tests/fuzz/run.sh <target> [seconds] [build folder]}
seconds=${2:-60}
build=${3:-$here/../../build-fuzz}
program=$build/tests/fuzz/${target}_fuzzer
[ -x "$program" ] || { echo "no $program: build the fuzz configuration first (tests/fuzz/CMakeLists.txt)" >&2; exit 2; }
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$here/ubsan.supp
export LSAN_OPTIONS=suppressions=$here/lsan.supp:print_suppressions=0
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dict=()
if [ -f "$here/$target.dict" ]; then dict=(-dict="$here/$target.dict"); fi
"$program" -max_total_time="$seconds" -timeout=30 -report_slow_units=30 -artifact_prefix="$here/corpus/$target/" \
  "${dict[@]}" "$scratch" "$here/corpus/$target"
