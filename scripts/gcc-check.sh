#!/usr/bin/env bash
# Checks that the tree compiles under GCC without a warning, as it does
# under clang (a consumer's compiler is not ours to pick).
#   (default)  every exported header alone, as a consumer includes it:
#              the library's in both releases and the stand-ins', with
#              -Wall -Wextra. This is what the test command runs.
#   --library  the files of what a consumer builds or links (the library
#              in the current release, the stand-ins, the host), with the
#              checked build's own flags.
#   --all      every file the checked build compiles but the fuzz
#              targets', which only clang builds (the earlier release's
#              copies of the library, the tests, the benchmarks too).
# GCC parses and checks (-fsyntax-only: no code is generated), and a file
# is checked again only when it or a header it reads changed. Warnings that
# only code generation finds (format truncation, possibly unused values)
# are left to a full GCC build.
# Usage: gcc-check.sh [--library|--all] <configured build directory> <jobs>
set -euo pipefail
mode=headers
case "${1:-}" in
  --library) mode=library; shift ;;
  --all) mode=all; shift ;;
esac
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
jobs=$2
skip=' -o fuzz/| -o tests/| -o bench/| -o CMakeFiles/kvui_earlier_'
[ "$mode" = all ] && skip=' -o fuzz/'
gxx=${KVUI_GCC_CHECK_CXX:-g++}
rules="$build/gcc-check.ninja"
# Reads the check rules and gives each file that includes a precompiled
# header GCC's image of it: files with the same flags and headers share one. A header
# is written only when its text changes, so that the images, and the
# checks after them, are made again only when needed.
gcc_precompiled() {
  awk -v build="$1" '
    function header_text(from,   line, text) {
      text = ""
      while ((getline line < from) > 0)
        if (line !~ /^#pragma clang/)
          text = text line "\n"
      close(from)
      return text
    }
    function write_header(dir, text,   line, old) {
      old = ""
      while ((getline line < (build "/" dir "/cmake_pch.hxx")) > 0)
        old = old line "\n"
      close(build "/" dir "/cmake_pch.hxx")
      if (old != text) {
        system("mkdir -p \"" build "/" dir "\"")
        printf "%s", text > (build "/" dir "/cmake_pch.hxx")
        close(build "/" dir "/cmake_pch.hxx")
      }
    }
    /^build / { target = $0; next }
    /^  cmd = / {
      cmd = $0
      if (match(cmd, / -include [^ ]+\/cmake_pch\.hxx/)) {
        header = substr(cmd, RSTART + 10, RLENGTH - 10)
        rest = substr(cmd, RSTART + RLENGTH)
        flags = substr(cmd, 1, RSTART - 1) rest
        sub(/ -c [^ ]+$/, "", flags)
        if (!(header in texts))
          texts[header] = header_text(header)
        key = flags SUBSEP texts[header]
        if (!(key in images)) {
          images[key] = "gcc-check/pch/" (++count)
          write_header(images[key], texts[header])
          print "build " images[key] "/cmake_pch.hxx.gch: pch " images[key] "/cmake_pch.hxx"
          print flags
        }
        print target " | " images[key] "/cmake_pch.hxx.gch"
        print substr(cmd, 1, RSTART - 1) " -include " build "/" images[key] "/cmake_pch.hxx" rest
        next
      }
      print target
      print cmd
    }
    !/^build / && !/^  cmd = / { print }'
}
mkdir -p "$build/gcc-check"
{
  echo "builddir = gcc-check"
  echo "rule check"
  echo "  command = \$cmd -fsyntax-only -Werror -MD -MT \$out -MF \$out.d && touch \$out"
  echo "  depfile = \$out.d"
  echo "  deps = gcc"
  echo "  description = GCC check \$out"
  if [ "$mode" = headers ]; then
    # One source a header and release, holding only its include. A header
    # of the library is checked in the earlier release too when it reads
    # the release, itself or through a header of the library it includes;
    # the others read the same text in both.
    readers=$(awk '
      FNR == 1 { name = FILENAME; sub(/.*\/include\//, "", name) }
      name != "kvui/kvui_export.h" && /KVUI_(CURRENT|EARLIER|ONE)_(API|RELEASE)\(\)|KVUI_EARLIER_RELEASE/ { reads[name] = 1 }
      /^[ \t]*#[ \t]*include[ \t]*[<"]kvui\// {
        included = $0
        sub(/^[^<"]*[<"]/, "", included)
        sub(/[>"].*$/, "", included)
        edges++; from[edges] = name; to[edges] = included
      }
      END {
        do {
          changed = 0
          for (i = 1; i <= edges; i++)
            if ((to[i] in reads) && !(from[i] in reads)) { reads[from[i]] = 1; changed = 1 }
        } while (changed)
        for (name in reads) print name
      }' "$root"/include/kvui/*.h)
    includes=""
    for dir in "$root"/include "$root"/platform/*/include; do includes+=" -I$dir"; done
    flags="-std=c++20 -Wall -Wextra$includes"
    mkdir -p "$build/gcc-check/headers"
    for header in "$root"/include/kvui/*.h $(find "$root"/platform/*/include -name '*.h' | sort); do
      name=${header#"$root"/include/}
      name=${name#"$root"/platform/*/include/}
      releases=current
      grep -qxF "$name" <<< "$readers" && releases="current earlier"
      for release in $releases; do
        source="$build/gcc-check/headers/${name//\//_}.$release.cpp"
        line="#include <$name>"
        [ -f "$source" ] && [ "$(cat "$source")" = "$line" ] || echo "$line" > "$source"
        define=""
        [ "$release" = earlier ] && define=" -DKVUI_EARLIER_RELEASE"
        echo "build gcc-check/headers/${name//\//_}.$release.ok: check"
        echo "  cmd = $gxx $flags$define -c $source"
      done
    done
  else
  # Where the build precompiles headers, GCC gets an image of its own of
  # the same headers, one per set of flags, in gcc-check/pch/<n>: the header
  # without clang's pragma (which GCC would warn about) and its .gch beside
  # it, which GCC reads in its place. Parsing the standard headers was about
  # a third of each file's check.
  echo "rule pch"
  echo "  command = \$cmd -Winvalid-pch -x c++-header \$in -o \$out -MD -MT \$out -MF \$out.d"
  echo "  depfile = \$out.d"
  echo "  deps = gcc"
  echo "  description = GCC precompile \$out"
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
      -e 's#^(.*) -o ([^ ]+)(.*)$#build gcc-check/\2.ok: check\n  cmd = \1\3#' |
    gcc_precompiled "$build"
  fi
} > "$rules.new"
mv "$rules.new" "$rules"
ninja -C "$build" -f gcc-check.ninja -j "$jobs" -k 0 --quiet
