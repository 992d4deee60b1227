#!/usr/bin/env bash
# Builds the fuzz tree (clang, libFuzzer) and runs every fuzz target for a
# while, each on a fresh copy of its own corpus, several at once.
# Usage: tools/fuzz.sh [seconds per target]   (default 60)
# Each target's log and any crash, leak, timeout or out-of-memory input land
# in build/fuzz/results/<target>/. Exits non-zero when a target did not run
# clean. CMAKE_BUILD_PARALLEL_LEVEL limits the build, OMP_NUM_THREADS (read
# by nproc) the number of targets run at once.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
SECONDS_PER_TARGET=${1:-60}
if ! [[ $SECONDS_PER_TARGET =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: tools/fuzz.sh [seconds per target]" >&2
  exit 2
fi

source tools/deps.sh
# The fuzz tree alone needs clang and its sanitizer and libFuzzer runtimes.
KX_PACKAGES+=(clang libclang-rt-dev)
kx_install_deps

BUILD=build/fuzz
RESULTS=$ROOT/$BUILD/results
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_FUZZ=ON -DKX_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build "$BUILD"

# target | program in the build tree | corpus | seed writer for an empty corpus | options of its own
TARGETS=(
  "zqr_fuzz_text|scene/files/fuzz/zqr_fuzz_text|scene/files/fuzz/corpus_text||"
  "zqr_fuzz_binary|scene/files/fuzz/zqr_fuzz_binary|scene/files/fuzz/corpus_binary||"
  "zqr_fuzz_xml|scene/files/fuzz_xml/zqr_fuzz_xml|scene/files/fuzz_xml/corpus||-max_len=8192 -dict=$ROOT/scene/files/fuzz_xml/xml.dict"
  "zqr090_fuzz_text|scene/gen090/fuzz/zqr090_fuzz_text|scene/gen090/fuzz/corpus_text||"
  "zqr090_fuzz_binary|scene/gen090/fuzz/zqr090_fuzz_binary|scene/gen090/fuzz/corpus_binary||"
  "kxresource_fuzz|kxresource/kxresource_fuzz|kxresource/fuzz/corpus||"
  "kxresource_fe_fuzz|kxresource/kxresource_fe_fuzz|kxresource/fuzz/corpus||"
  "kxresource_lib_fuzz|kxresource/kxresource_lib_fuzz|kxresource/fuzz/corpus||"
  "maya_fuzz|platform/maya/fuzz/maya_fuzz|platform/maya/fuzz/corpus||"
  "xsi_fuzz|platform/xsi/fuzz/xsi_fuzz|platform/xsi/fuzz/corpus||"
  "settings_fuzz|platform/fuzz_settings/settings_fuzz|platform/fuzz_settings/corpus||"
  "xml_tree_fuzz|platform/fuzz_xml_tree/xml_tree_fuzz|platform/fuzz_xml_tree/corpus||-max_len=4096 -dict=$ROOT/platform/fuzz_xml_tree/xml.dict"
  "motbase_fuzz|converter/fuzz_motbase/motbase_fuzz|converter/fuzz_motbase/corpus||"
  "kxdata_fuzz|runtime/data/kxdata_fuzz|runtime/data/fuzz/corpus|runtime/data/kxdata_fuzz_seeds|"
  "nametag_fuzz|converter/nametag/fuzz/nametag_fuzz|converter/nametag/fuzz/corpus||"
  "texture_fuzz|texture/texture_fuzz|texture/fuzz/corpus|texture/texture_fuzz_seeds|"
  "texture_load_fuzz|texture/fuzz_load/texture_load_fuzz|texture/fuzz_load/corpus||"
  "imagemodules_fuzz|imagemodules/fuzz/imagemodules_fuzz|imagemodules/fuzz/corpus||"
  "texture_preview_fuzz|texture/fuzz_preview/texture_preview_fuzz|texture/fuzz_preview/corpus||"
)

SCRATCH=$(mktemp -d)
trap 'rm -rf "$SCRATCH"' EXIT

# The seed writers are programs of the test tree: built, only when a corpus
# needs one, in a plain tree of their own.
seed_corpus() {  # writer (path in the build tree), folder
  local tree=build/fuzz-seeds
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_TESTS=ON "${launcher[@]}" >/dev/null
  cmake --build "$tree" --target "$(basename "$1")"
  "$tree/$1" "$2"
}

# Fresh corpus copies, made before any target runs so a seed build does not
# compete with the fuzzers.
for row in "${TARGETS[@]}"; do
  IFS='|' read -r name program corpus writer options <<<"$row"
  mkdir -p "$SCRATCH/$name/corpus"
  if [ -d "$corpus" ] && [ -n "$(ls -A "$corpus")" ]; then
    cp -r "$corpus/." "$SCRATCH/$name/corpus/"
  elif [ -n "$writer" ]; then
    echo "$name: $corpus is empty; seeds from $writer"
    seed_corpus "$writer" "$SCRATCH/$name/corpus"
  else
    echo "$name: no corpus in $corpus" >&2
    exit 1
  fi
done

export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

# One line for the table: name, runs, seconds, result.
fuzz_one() {  # name program options
  local name=$1 program=$ROOT/$BUILD/$2 out=$RESULTS/$1
  mkdir -p "$out"
  local start=$SECONDS rc=0
  # Inside the scratch folder, so whatever a target writes stays there.
  (cd "$SCRATCH/$name" && "$program" -max_total_time="$SECONDS_PER_TARGET" -rss_limit_mb=2048 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$out/" $3 corpus) >"$out/log" 2>&1 || rc=$?
  local took=$((SECONDS - start)) runs result artifact
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/log" | tail -n 1)
  [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9][0-9]*\)[[:space:]].*/\1/p' "$out/log" | tail -n 1)
  artifact=$(find "$out" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
    -o -name 'oom-*' \) | head -n 1)
  if [ -n "$artifact" ]; then
    result="$(basename "$artifact" | cut -d- -f1) ${artifact#"$ROOT/"}"
  elif [ "$rc" -ne 0 ]; then
    result="failed (exit $rc) ${out#"$ROOT/"}/log"
  elif ! grep -q 'INITED' "$out/log"; then
    result="not started ${out#"$ROOT/"}/log"
  else
    result=clean
  fi
  printf '%-22s %12s %6ss  %s\n' "$name" "${runs:-?}" "$took" "$result" >"$out/summary"
}

rm -rf "$RESULTS"
slots=$(nproc)
[ "$slots" -le "${#TARGETS[@]}" ] || slots=${#TARGETS[@]}
echo "Fuzzing ${#TARGETS[@]} targets for ${SECONDS_PER_TARGET}s each, $slots at once; results in ${RESULTS#"$ROOT/"}/"
running=0
for row in "${TARGETS[@]}"; do
  IFS='|' read -r name program corpus writer options <<<"$row"
  if [ "$running" -ge "$slots" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$name" "$program" "$options" &
  running=$((running + 1))
done
wait

printf '%-22s %12s %7s  %s\n' target runs time result
status=0
for row in "${TARGETS[@]}"; do
  name=${row%%|*}
  cat "$RESULTS/$name/summary"
  grep -q ' clean$' "$RESULTS/$name/summary" || status=1
done
exit "$status"
