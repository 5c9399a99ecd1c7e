#!/usr/bin/env bash
# Builds libkvui and its host programs with the machine's compiler ($CXX
# names another), then runs the host on every bundled example script, as a
# person would drive a session, and the earlier release's host on the
# earlier release's examples. Each run's transcript (what the user sees,
# and the exit status when it is not 0) is compared with the one kept in
# examples/transcripts/: a run that shows anything its example was not
# written to show fails the command, with the difference.
# KVUI_UPDATE_TRANSCRIPTS=1 keeps the new transcripts instead;
# KVUI_JOBS sets the build's jobs (default: every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# A compiler cache, when the machine has one, is shared by every checkout.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# shellcheck source=host-build.sh
source "$root/scripts/host-build.sh"
start=$SECONDS
host_build "$root" "${CXX:-c++}" "${KVUI_JOBS:-$(nproc)}"
built=$SECONDS

# Every run works in a copy of the examples, with a home, a temporary
# directory and system logs of its own, so that what it writes stays out of
# the tree and the user's files, and its transcript is the same each time.
work="$build/example-runs"
rm -rf "$work"
mkdir -p "$work/home" "$work/tmp" "$work/logs"
cp -r "$root/examples" "$work/examples"
rm -rf "$work/examples/transcripts"
export HOME="$work/home" TMPDIR="$work/tmp"
kept="$root/examples/transcripts"
status=0
failed=()

# The transcript without what differs from run to run: the folders of this
# run (and the length of a text that holds one), addresses, the random part
# of temporary names, dates and times.
normalised() {
  sed -E -e "s#length [0-9]+, text \"$work#length <n>, text \"$work#g" \
    -e "s#$work#<run>#g" -e "s#$build#<build>#g" -e "s#$root#<root>#g" \
    -e 's/0x[0-9a-f]{6,}/0x<address>/g' \
    -e 's/(kvui-[a-z]+-)[A-Za-z0-9]{6}/\1XXXXXX/g' \
    -e 's/kv[0-9a-f]{16}/kv<random>/g' \
    -e 's/by [^ ]+ on [A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9:]{8} [0-9]{4}/by <user> on <date>/g' \
    -e 's/USRCMD_[0-9]{2}_[0-9]{2}_[0-9]{4}_[0-9]{2}_[0-9]{2}_[0-9]{2}/USRCMD_<time>/g' "$1"
}

# What an example needs of its session, from its lines
#   # run-host: NAME=value
# one setting a line, where $here is the example's folder in the copy,
# $home the runs' home and $build the build.
example_environment() {
  sed -n 's/^# run-host: //p' "$1" |
    sed -e "s#\$here#$(dirname "$1")#g" -e "s#\$home#$HOME#g" -e "s#\$build#$build#g"
}

# run_example <name> <program> <script>: runs the program on the script
# from the script's folder and compares its transcript.
run_example() {
  local name=$1 program=$2 script=$3
  local folder transcript expected
  local -a environment
  folder=$(dirname "$script")
  mapfile -t environment < <(example_environment "$script")
  transcript="$work/logs/${name//\//_}.txt"
  expected="$kept/$name.txt"
  echo "=== $name"
  local code=0
  # A run that hangs is stopped after five minutes (exit status 124).
  (cd "$folder" && env KVUI_SYSLOG="$work/logs/${name//\//_}.syslog" "${environment[@]}" \
     timeout --kill-after=10 300 "$build/bin/$program" --examples "$folder" "$script") \
    > "$transcript.raw" 2>&1 || code=$?
  {
    normalised "$transcript.raw"
    [ "$code" -eq 0 ] || echo "exit status $code"
  } > "$transcript"
  cat "$transcript"
  if [ "${KVUI_UPDATE_TRANSCRIPTS:-0}" = 1 ]; then
    mkdir -p "$(dirname "$expected")"
    cp "$transcript" "$expected"
  elif ! diff -u --label "kept $name" --label "this run" "$expected" "$transcript" >"$transcript.diff" 2>&1; then
    echo "--- $name shows what its transcript does not:"
    cat "$transcript.diff"
    failed+=("$name")
    status=1
  fi
}

# run_folder <folder> <program>: every example of the folder, in order of
# name; a session that goes on from another (NAME-again.kvs) runs right
# after it, with the same home.
run_folder() {
  local folder=$1 program=$2 script base prefix
  prefix=${folder#"$work/examples"}
  prefix=${prefix#/}
  prefix=${prefix:+$prefix/}
  for script in "$folder"/*.kvs; do
    base=$(basename "$script" .kvs)
    if [[ "$base" == *-again && -f "$folder/${base%-again}.kvs" ]]; then
      continue
    fi
    run_example "$prefix$base" "$program" "$script"
    if [ -f "$folder/$base-again.kvs" ]; then
      run_example "$prefix$base-again" "$program" "$folder/$base-again.kvs"
    fi
  done
}

run_folder "$work/examples" kvui-host
run_folder "$work/examples/input3d" kvui-host
# The earlier release. The usage-statistics example reads and writes the
# user's statistics file in a folder of its own, seeded with
# examples/earlier/usage.stat.
mkdir -p "$work/stats"
cp "$root/examples/earlier/usage.stat" "$work/stats/$(id -un).stat"
run_folder "$work/examples/earlier" kvui-host-earlier
echo "--- the statistics file written at the end of earlier/stats:"
cat "$work/stats/$(id -un).stat"
# A kept transcript whose example is gone is a fault too.
while IFS= read -r expected; do
  name=${expected#"$kept"/}
  name=${name%.txt}
  [ -f "$root/examples/$name.kvs" ] && continue
  echo "--- examples/transcripts/$name.txt has no example"
  failed+=("$name")
  status=1
done < <(find "$kept" -name '*.txt' 2>/dev/null | sort)
runs=$(find "$work/logs" -name '*.txt' | wc -l)
echo "run-host: build $((built - start)) s, $runs example runs $((SECONDS - built)) s" \
     "(${kind}, $build)"
if [ "$status" -ne 0 ]; then
  echo "run-host: ${#failed[@]} example(s) showed what their transcripts do not: ${failed[*]}"
fi
exit $status
