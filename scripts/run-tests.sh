#!/usr/bin/env bash
# Builds libkvui with its tests, benchmarks and fuzz targets under
# AddressSanitizer and UndefinedBehaviorSanitizer, then runs every test
# (the fuzz targets run briefly as tests too). KVUI_JOBS sets how many
# compilers and test processes run at once (default: every core); further
# arguments go to ctest (e.g. -R test_menus).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# A compiler cache, when the machine has one, is shared by every checkout.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
build="$root/build/tests"
jobs=${KVUI_JOBS:-$(nproc)}
start=$SECONDS
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DKVUI_SANITIZE=ON -DKVUI_BUILD_FUZZ=ON -DKVUI_BUILD_TESTS=ON -DKVUI_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"
built=$SECONDS
cd "$build"
status=0
ctest -j "$jobs" --output-on-failure --timeout 300 "$@" || status=$?
echo "run-tests: build $((built - start)) s, tests $((SECONDS - built)) s with $jobs jobs"
exit $status
