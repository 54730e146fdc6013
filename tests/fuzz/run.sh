#!/usr/bin/env bash
# Runs one libFuzzer target of the fuzz build over its corpus, with the suppressions the targets
# need: ubsan.supp (Debian rapidjson's first push onto its empty stack) and lsan.supp (what
# fontconfig keeps for the process). New inputs go to a scratch folder; an input that crashes or
# leaks is written into the target's corpus folder, so the corpus test keeps it once it is mended
# (a slow one only past the time-out: on a busy machine a slow input is no finding). A crash before
# any input reached the code the target fuzzes (fuzz_reach.h) is the target's own setup failing:
# its input is no finding and stays out of the corpus, and the run fails.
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
mkdir "$scratch/inputs" "$scratch/artifacts"
export TARNELS_FUZZ_REACHED=$scratch/reached
dict=()
if [ -f "$here/$target.dict" ]; then dict=(-dict="$here/$target.dict"); fi
status=0
"$program" -max_total_time="$seconds" -timeout=30 -report_slow_units=30 -artifact_prefix="$scratch/artifacts/" \
  "${dict[@]}" "$scratch/inputs" "$here/corpus/$target" || status=$?
for artifact in "$scratch/artifacts"/*; do
  [ -e "$artifact" ] || continue
  if [ -e "$TARNELS_FUZZ_REACHED" ]; then
    cp "$artifact" "$here/corpus/$target/"
    echo "run.sh: $target: kept $(basename "$artifact") in tests/fuzz/corpus/$target" >&2
  else
    echo "run.sh: $target: crashed in its own setup before any input reached the code it fuzzes;" \
      "$(basename "$artifact") is no finding and stays out of the corpus (see the report above)" >&2
    status=3
  fi
done
if [ "$status" -eq 0 ] && [ ! -e "$TARNELS_FUZZ_REACHED" ]; then
  echo "run.sh: $target: no input reached the code it fuzzes" >&2
  status=3
fi
exit "$status"
