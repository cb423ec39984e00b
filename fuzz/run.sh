#!/bin/sh
# Builds the libFuzzer targets with clang (ASan + UBSan), writes their seed
# corpora and runs them, at most two at once.
#   fuzz/run.sh [-t SECONDS] [-n RUNS] [TARGET...]
# Defaults: every target, 600 seconds each, no limit on runs (-n stops a target
# earlier once it has made that many runs). Logs, the grown corpora and any
# crashing inputs go to $FUZZ_BUILD_DIR (build-fuzz).
set -eu
cd "$(dirname "$0")/.."
build=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=600
runs=-1
while getopts t:n: opt; do
  case $opt in
    t) seconds=$OPTARG ;;
    n) runs=$OPTARG ;;
    *) echo "usage: $0 [-t SECONDS] [-n RUNS] [TARGET...]" >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
all="fuzz_voice fuzz_header fuzz_config fuzz_sentence_text fuzz_wav"
targets=${*:-$all}

# clang with libFuzzer, and what the project itself builds with.
./scripts/install-packages.sh clang libclang-rt-14-dev build-essential cmake pkg-config libwxgtk3.2-dev libgtk-3-dev libsdl2-dev \
  libsndfile1-dev libsoxr-dev libebur128-dev libcli11-dev
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMBRIX_FUZZ=ON \
  -DTEMBRIX_TESTS=OFF -DTEMBRIX_BENCH=OFF -DTEMBRIX_GUI=OFF >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j 2 --target make_fuzz_seeds $targets

# A smaller quarantine than ASan's 256 MB: wxString::Format allocates a 4 KB
# buffer per call, and cycling through a large quarantine costs most of the time.
export ASAN_OPTIONS="${ASAN_OPTIONS:-quarantine_size_mb=32}"

seeds=$build/fuzz-seeds
rm -rf "$seeds"
"$build/fuzz/make_fuzz_seeds" "$seeds" core/lang/builtin_languages.ini

# One target: its seed folders and dictionary, then libFuzzer with a memory cap
# that no input of a few kilobytes has a reason to come near.
run_one() {
  t=$1
  case $t in
    fuzz_voice) dirs="$seeds/voice" dict="" ;;
    fuzz_header) dirs="$seeds/header $seeds/voice" dict="" ;;
    fuzz_config) dirs="$seeds/config" dict="-dict=fuzz/config.dict" ;;
    fuzz_sentence_text) dirs="$seeds/sentence_text" dict="" ;;
    fuzz_wav) dirs="$seeds/wav" dict="-dict=fuzz/wav.dict" ;;
    *) echo "unknown target $t" >&2; return 1 ;;
  esac
  corpus=$build/fuzz-corpus/$t
  artifacts=$build/fuzz-artifacts/$t
  mkdir -p "$corpus" "$artifacts" "$build/fuzz-logs"
  log=$build/fuzz-logs/$t.log
  # shellcheck disable=SC2086
  if "$build/fuzz/$t" -max_total_time="$seconds" -runs="$runs" -timeout=25 -rss_limit_mb=2048 \
       -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$artifacts/" $dict \
       "$corpus" $dirs >"$log" 2>&1; then
    status=clean
  else
    status="FAILED (see $log and $artifacts)"
  fi
  done_line=$(grep -E '^Done [0-9]+ runs' "$log" | tail -n 1 || true)
  echo "$t: ${done_line:-no summary} -- $status"
  [ "$status" = clean ]
}

# Two cores: run the targets in pairs.
failed=0
set -- $targets
while [ $# -gt 0 ]; do
  a=$1; shift
  if [ $# -gt 0 ]; then
    b=$1; shift
    run_one "$a" & pa=$!
    run_one "$b" || failed=1
    wait $pa || failed=1
  else
    run_one "$a" || failed=1
  fi
done
exit $failed
