#!/bin/sh
# Tembrix: install what is missing (Debian 12), build, then run the editor or every test.
#   ./build.sh run     install, build and start the editor
#   ./build.sh test    install, build and run every test headless
#   ./build.sh sanitize  the same tests built with AddressSanitizer and
#                      UndefinedBehaviorSanitizer, in build-asan
set -eu
cd "$(dirname "$0")"
mode=${1:-run}
build=${TEMBRIX_BUILD_DIR:-build}

packages="build-essential cmake pkg-config libwxgtk3.2-dev libgtk-3-dev libsdl2-dev"
case $mode in
  test | sanitize) packages="$packages googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth" ;;
  run) ;;
  *) echo "usage: $0 run|test|sanitize" >&2; exit 2 ;;
esac

# shellcheck disable=SC2086
./scripts/install-packages.sh $packages

jobs=$(nproc 2>/dev/null || echo 2)
if [ "$mode" = run ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMBRIX_TESTS=OFF -DTEMBRIX_BENCH=OFF
  cmake --build "$build" -j "$jobs" --target tembrix
  exec "$build/app/tembrix"
fi

if [ "$mode" = sanitize ]; then
  # Benchmarks measure speed, which the sanitizers change: left out here.
  build=${TEMBRIX_ASAN_BUILD_DIR:-build-asan}
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMBRIX_SANITIZE=ON -DTEMBRIX_BENCH=OFF
  # Leak checking is ASan's default; the GUI tests turn it off for themselves.
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
else
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$build" -j "$jobs"
# No sound card and no display: SDL's disk driver, a private Xvfb per GUI test binary.
export SDL_AUDIODRIVER=disk
ctest --test-dir "$build" --output-on-failure -j "$jobs"
