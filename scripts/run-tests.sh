#!/usr/bin/env bash
# Builds libkvui with its tests, benchmarks and fuzz targets under
# AddressSanitizer and UndefinedBehaviorSanitizer, has GCC check the
# exported headers and build the libraries and the host programs, then
# runs every test (the fuzz targets run briefly as tests too), failing
# when they leave anything in the temporary directory. KVUI_JOBS sets how
# many compilers and test processes run at once (default: every core);
# further arguments go to ctest (e.g. -R test_menus).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# A compiler cache, when the machine has one, is shared by every checkout.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
build="$root/build/tests"
jobs=${KVUI_JOBS:-$(nproc)}
# Processor seconds (user and system) of every process this script has
# waited for so far, into `cpu`: what a build or a test run costs a
# machine, whatever its number of cores. (`times` must run in this shell,
# not in a command substitution's.)
cpu_seconds() {
  times > "$build/.cpu-times"
  cpu=$(tail -n 1 "$build/.cpu-times" | awk '{ total = 0
         for (i = 1; i <= 2; i++) { split($i, part, "m"); sub("s", "", part[2]); total += part[1] * 60 + part[2] }
         printf "%d", total }')
}
mkdir -p "$build"
start=$SECONDS
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
  -DKVUI_SANITIZE=ON -DKVUI_BUILD_FUZZ=ON -DKVUI_BUILD_TESTS=ON -DKVUI_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"
built=$SECONDS
cpu_seconds
build_cpu=$cpu
status=0
# The tree must build under GCC too (a consumer's compiler is not ours to
# pick): GCC checks every exported header alone, as a consumer includes it,
# and builds and links every library (each with no undefined symbol) and
# the host programs, in the host command's build when GCC is the machine's
# compiler.
"$root/scripts/gcc-check.sh" "$build" "$jobs" || status=$?
# shellcheck source=host-build.sh
source "$root/scripts/host-build.sh"
# In that build, without the sanitizers, the test programs whose cases
# count the heap run too: there the counts come from the C library's
# allocator, not the sanitizer's, and the library's pools and pick map take
# their plain form.
gcc_tests=(test_graphics test_seli_pick test_session)
gcc_build=
(host_build "$root" g++ "$jobs" && cmake --build "$build" --target "${gcc_tests[@]}" -j "$jobs") || status=$?
host_compilers g++ && gcc_build="$root/build/host-$kind"
checked=$SECONDS
cpu_seconds
gcc_cpu=$((cpu - build_cpu))
cd "$build"
# The tests leave nothing in the temporary directory, not even from a
# process a case starts that ends abruptly: they run with TMPDIR a fresh
# folder, open to every user as /tmp is (some cases run as another user),
# and whatever is left there fails the run.
tests_tmp=$(mktemp -d "${TMPDIR:-/tmp}/kvui-tests-XXXXXX")
trap 'rm -rf "$tests_tmp"' EXIT
chmod 1777 "$tests_tmp"
TMPDIR=$tests_tmp ctest -j "$jobs" --output-on-failure --timeout 300 "$@" || status=$?
# Arguments choose among the checked build's tests only.
if [ $# -eq 0 ] && [ -n "$gcc_build" ]; then
  gcc_names=$(IFS='|'; echo "${gcc_tests[*]}")
  TMPDIR=$tests_tmp ctest --test-dir "$gcc_build" -j "$jobs" --output-on-failure --timeout 300 \
    -R "^($gcc_names)\\." || status=$?
fi
left=$(find "$tests_tmp" -mindepth 1 -printf '  %P (owner %u)\n')
if [ -n "$left" ]; then
  echo "run-tests: the tests left in the temporary directory:"
  echo "$left"
  status=1
fi
cpu_seconds
tests_cpu=$((cpu - build_cpu - gcc_cpu))
echo "run-tests: build $((built - start)) s, GCC check $((checked - built)) s," \
     "tests $((SECONDS - checked)) s with $jobs jobs" \
     "(processor time: build $build_cpu s, GCC check $gcc_cpu s, tests $tests_cpu s)"
exit $status
