# Sourced by the two commands: the optimised build of the library, its
# stand-ins and the host programs, with one compiler, in a directory of
# that compiler's own (build/host-gcc, build/host-clang). The host command
# builds with the machine's compiler, or $CXX; the test command builds with
# GCC, so that where GCC is the machine's compiler the two share one build.

# host_compilers <C++ compiler>: sets `cxx` and `cc` to the compilers' real
# paths and `kind` to gcc or clang.
host_compilers() {
  local named
  named=$(command -v "$1") || { echo "host build: there is no compiler $1" >&2; return 1; }
  # GCC by its real path, so that c++ and g++ name one build; clang by the
  # name it was called, since its links choose the language by their name.
  case "$("$named" --version | head -n 1)" in
    *clang*) kind=clang; cxx=$named; cc=${cxx%clang++*}clang${cxx##*clang++} ;;
    *) kind=gcc; cxx=$(readlink -f "$named"); cc=${cxx%g++*}gcc${cxx##*g++} ;;
  esac
  [ -n "${CC:-}" ] && [ "$1" = "${CXX:-}" ] && cc=$(readlink -f "$(command -v "$CC")")
  [ -x "$cc" ] || { echo "host build: there is no C compiler beside $cxx" >&2; return 1; }
}

# host_build <root> <C++ compiler> <jobs>: configures and builds every
# library and program the host runs; sets `build` to the directory.
host_build() {
  local root=$1 jobs=$3
  host_compilers "$2"
  build="$root/build/host-$kind"
  # Optimised, without debug information: what a user runs, compiled in
  # the least time. The test programs are there but built only by name:
  # the test command builds a few of them against this library, without
  # the sanitizers (both commands configure alike, so neither reconfigures
  # the other's build).
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
    -DKVUI_BUILD_TESTS=ON -DKVUI_TESTS_BY_NAME=ON -DKVUI_BUILD_BENCH=OFF -DKVUI_BUILD_EARLIER=ON >/dev/null
  cmake --build "$build" -j "$jobs"
}
