#!/usr/bin/env bash
# Installs what building and testing libkvui needs, when it is missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang-16 libclang-rt-16-dev libgtest-dev libgmock-dev
          libbenchmark-dev libpng-dev libtiff-dev)
packages+=(libjpeg-dev libgif-dev) # images of the graphics window are written as JPEG and GIF files
packages+=(zlib1g-dev) # bitmap archives are zlib data
packages+=(lld) # links in a third of the default linker's time
packages+=(libxml2-dev) # profile and role files are XML
packages+=(libmuparser-dev) # typed numbers may be expressions
packages+=(libnanoflann-dev) # the kd-tree baseline of the nearest-pick benchmark
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}" >/dev/null
fi
