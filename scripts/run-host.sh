#!/usr/bin/env bash
# Builds libkvui and its host programs, then runs the host on every bundled
# example script, as a person would drive a session, and the earlier
# release's host on the earlier release's examples.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
# A compiler cache, when the machine has one, is shared by every checkout.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$root} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
build="$root/build/host"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKVUI_BUILD_TESTS=OFF -DKVUI_BUILD_BENCH=OFF -DKVUI_BUILD_EARLIER=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target kvui-host kvui-host-earlier
status=0
for script in "$root"/examples/*.kvs; do
  echo "=== $(basename "$script")"
  environment=()
  # The function-key example holds view dynamics with keys, which are on
  # only when the environment says so.
  [ "$(basename "$script")" = function-keys.kvs ] && environment=(KVII_FKEY_DYNAMICS=1)
  env "${environment[@]}" "$build/bin/kvui-host" --examples "$root/examples" "$script" || status=1
done
# The motion controller's examples; the bound button's loads the device
# maker's library from the build's companion folder.
for script in "$root"/examples/input3d/*.kvs; do
  echo "=== input3d/$(basename "$script")"
  environment=(KVUI_COMPANION_DIR="$build/companions")
  [ "$(basename "$script")" = bound-button.kvs ] && environment+=(KVII_3DCONNEXION_LIBRARY=device_actions)
  env "${environment[@]}" "$build/bin/kvui-host" --examples "$root/examples" "$script" || status=1
done
# ---- The earlier release ----
# The usage-statistics example reads and writes the user's statistics file
# in a directory of its own, seeded with examples/earlier/usage.stat.
# The two toolbar sessions share a registry of their own: the second runs
# right after the first and finds the toolbars where the first left them.
for script in "$root"/examples/earlier/*.kvs; do
  [ "$(basename "$script")" = toolbars-again.kvs ] && continue
  echo "=== earlier/$(basename "$script")"
  environment=()
  stats_dir=""
  registry_dir=""
  if [ "$(basename "$script")" = stats.kvs ]; then
    stats_dir=$(mktemp -d)
    cp "$root/examples/earlier/usage.stat" "$stats_dir/$(id -un).stat"
    environment=(KVII_UI_STATS_DIR="$stats_dir")
  fi
  if [ "$(basename "$script")" = toolbars.kvs ]; then
    registry_dir=$(mktemp -d)
    environment=(KVUI_REGISTRY="$registry_dir/registry.reg")
  fi
  env "${environment[@]}" "$build/bin/kvui-host-earlier" --examples "$root/examples/earlier" "$script" || status=1
  if [ -n "$stats_dir" ]; then
    echo "--- the statistics file written at the end of the session:"
    cat "$stats_dir/$(id -un).stat"
    rm -rf "$stats_dir"
  fi
  if [ -n "$registry_dir" ]; then
    echo "=== earlier/toolbars-again.kvs"
    env "${environment[@]}" "$build/bin/kvui-host-earlier" --examples "$root/examples/earlier" \
      "$root/examples/earlier/toolbars-again.kvs" || status=1
    rm -rf "$registry_dir"
  fi
done
exit $status
