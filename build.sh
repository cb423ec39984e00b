#!/bin/sh
# Tembrix: install what is missing (Debian 12), build, then run the editor or every test.
#   ./build.sh run     install, build and start the editor
#   ./build.sh test    install, build and run every test headless
#   ./build.sh sanitize  the same tests built with AddressSanitizer and
#                      UndefinedBehaviorSanitizer, in build-asan
#   ./build.sh package install, build and make the Debian package build/package/tembrix_VERSION_ARCH.deb
# Compiler output is kept by ccache (CCACHE_DIR, by default ~/.cache/ccache), so
# building the same sources again, in a fresh clone at the same place too, is quick.
set -eu
cd "$(dirname "$0")"
mode=${1:-run}
build=${TEMBRIX_BUILD_DIR:-build}

# gettext's msgfmt compiles the catalogs (po/); wx3.2-i18n holds wxWidgets' own translated texts.
packages="build-essential cmake pkg-config ccache libwxgtk3.2-dev libgtk-3-dev libsdl2-dev libsndfile1-dev libmpg123-dev libsoxr-dev
  libebur128-dev libcli11-dev libspeexdsp-dev libespeak-ng-dev espeak-ng-data gettext wx3.2-i18n"
tests="googletest libgtest-dev libgmock-dev xvfb xauth sox"
case $mode in
  # The benchmarks are built (not run) and the desktop files checked by the tests alone.
  # The package's tests build it and check it with lintian.
  # The tool's messages are tested in German under a German locale (locales).
  test) packages="$packages $tests libbenchmark-dev desktop-file-utils appstream shared-mime-info lintian locales" ;;
  sanitize) packages="$packages $tests" ;;
  run|package) ;;
  *) echo "usage: $0 run|test|sanitize|package" >&2; exit 2 ;;
esac

# shellcheck disable=SC2086
./scripts/install-packages.sh $packages
[ "$mode" != test ] || ./scripts/install-locales.sh de_DE.UTF-8

jobs=$(nproc 2>/dev/null || echo 2)
# The top CMakeLists.txt compiles through ccache when it is there. Paths below the
# source folder are hashed relative to it (the build folder's place counts as well,
# since the objects carry debug information). Its depend mode takes the headers from
# the compiler's dependency list, so that a file not yet cached is not preprocessed twice.
CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(pwd -P)}
CCACHE_DIR=${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/ccache}
CCACHE_DEPEND=${CCACHE_DEPEND:-1}
export CCACHE_BASEDIR CCACHE_DIR CCACHE_DEPEND
# Every mode states each option it depends on, so that what one mode cached in a
# build folder never changes what another builds. TEMBRIX_WERROR=ON (as CI sets it)
# makes any compiler warning an error.
common="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEMBRIX_GUI=ON -DTEMBRIX_FUZZ=OFF -DTEMBRIX_WERROR=${TEMBRIX_WERROR:-OFF}"
if [ "$mode" = run ]; then
  # shellcheck disable=SC2086
  cmake -S . -B "$build" $common -DTEMBRIX_SANITIZE=OFF -DTEMBRIX_TESTS=OFF -DTEMBRIX_BENCH=OFF
  cmake --build "$build" -j "$jobs" --target tembrix
  exec "$build/app/tembrix"
fi
if [ "$mode" = package ]; then
  # shellcheck disable=SC2086
  cmake -S . -B "$build" $common -DTEMBRIX_SANITIZE=OFF -DTEMBRIX_TESTS=OFF -DTEMBRIX_BENCH=OFF
  cmake --build "$build" -j "$jobs"
  cd "$build"
  cpack -G DEB
  exit 0
fi

if [ "$mode" = sanitize ]; then
  # Benchmarks measure speed, which the sanitizers change: left out here. Only what
  # the tests run is built (tembrix_tests).
  build=${TEMBRIX_ASAN_BUILD_DIR:-build-asan}
  # shellcheck disable=SC2086
  cmake -S . -B "$build" $common -DTEMBRIX_SANITIZE=ON -DTEMBRIX_TESTS=ON -DTEMBRIX_BENCH=OFF
  cmake --build "$build" -j "$jobs" --target tembrix_tests
  # Leak checking is ASan's default; the GUI tests turn it off for themselves.
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1}"
else
  # Everything, the benchmarks too (so that they keep building), and every test.
  # shellcheck disable=SC2086
  cmake -S . -B "$build" $common -DTEMBRIX_SANITIZE=OFF -DTEMBRIX_TESTS=ON -DTEMBRIX_BENCH=ON
  cmake --build "$build" -j "$jobs"
fi
# No sound card and no display: SDL's disk driver, a private Xvfb per GUI test.
# A build folder that holds no test is a failure, never a pass.
export SDL_AUDIODRIVER=disk
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"
