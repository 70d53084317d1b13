#!/usr/bin/env bash
# Installs everything the build and the tests need from Debian's packages.
# Does nothing when all of it is already there. Every build compiles with Debian's clang (GCC,
# from build-essential, checks the tests' sources in scripts/gcc-check.sh); clang's
# runtimes serve the fuzz targets and the sanitizer runs, and llvm-symbolizer names the files and
# lines of a sanitizer's report. The tests that need a real display run under Xvfb (xvfb-run,
# which needs xauth), xdotool types and clicks into the program there and x11-utils reads where its
# windows lie; a small window manager (openbox) frames the windows of the rows that run with one.
# The platform layer reads how the X server stacks the program's windows through libxcb.
set -euo pipefail

packages=(
  build-essential clang lld libclang-rt-14-dev llvm-14 cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev libx11-dev libxcb1-dev
  qt6-webengine-dev qt6-webchannel-dev
  zlib1g-dev libssl-dev libcjson-dev libtinyxml2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-arphic-uming qt6-translations-l10n
  xvfb xauth xdotool openbox x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
