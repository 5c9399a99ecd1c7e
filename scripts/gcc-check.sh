#!/usr/bin/env bash
# Checks that the files the checked build compiles also compile under GCC
# without a warning: by default what a consumer builds or links (the
# library in the current release, the stand-ins, the host); with --all
# every file but the fuzz targets', which only clang builds (the earlier
# release's copies of the library, the tests, the benchmarks). GCC parses
# and checks each file with the checked build's own flags (-fsyntax-only: no code is generated, so this costs well under a
# build), and a file is checked again only when it or a header it reads
# changed. Warnings that only code generation finds (format truncation,
# possibly unused values) are left to a full GCC build.
# Usage: gcc-check.sh [--all] <configured build directory> <jobs>
set -euo pipefail
skip=' -o fuzz/| -o tests/| -o bench/| -o CMakeFiles/kvui_earlier_'
if [ "${1:-}" = --all ]; then
  skip=' -o fuzz/'
  shift
fi
build=$1
jobs=$2
gxx=${KVUI_GCC_CHECK_CXX:-g++}
rules="$build/gcc-check.ninja"
mkdir -p "$build/gcc-check"
{
  echo "builddir = gcc-check"
  echo "rule check"
  echo "  command = \$cmd -fsyntax-only -Werror -MD -MT \$out -MF \$out.d && touch \$out"
  echo "  depfile = \$out.d"
  echo "  deps = gcc"
  echo "  description = GCC check \$out"
  # The build's compile commands, one a line: the launcher and the clang
  # driver give way to GCC; the sanitizers, clang's own options, the object
  # and its dependency file are left out; a precompiled header's image
  # becomes the header itself.
  ninja -C "$build" -t commands all |
    grep -E ' -c [^ ]+\.cpp$' |
    grep -v -E "$skip"'| -emit-pch|cmake_pch\.hxx\.cxx' |
    sed -E -e 's#^([^ ]*ccache )?[^ ]*clang\+\+[^ ]* #'"$gxx"' #' \
      -e 's# -fsanitize=[^ ]+##g; s# -fno-sanitize-recover=[^ ]+##g' \
      -e 's# -Xclang -include -Xclang ([^ ]+)# -include \1#g' \
      -e 's# -Xclang -include-pch -Xclang [^ ]+##g; s# -Xclang [^ ]+##g' \
      -e 's# -MD -MT [^ ]+ -MF [^ ]+##' \
      -e 's#\$#$$#g' \
      -e 's#^(.*) -o ([^ ]+)(.*)$#build gcc-check/\2.ok: check\n  cmd = \1\3#'
} > "$rules.new"
mv "$rules.new" "$rules"
ninja -C "$build" -f gcc-check.ninja -j "$jobs" -k 0 --quiet
