#!/bin/sh
# Installs the Debian packages the build and the tests need; prints the one line to run
# when we are not root. Usage: scripts/install-deps.sh [--tests]
set -e
PKGS="cmake ninja-build g++ pkg-config qt6-base-dev qt6-svg-dev libgl-dev libgif-dev libimagequant-dev liblz4-dev libemf2svg-dev libxcb1-dev qt6-multimedia-dev libfluidsynth-dev fluid-soundfont-gm fonts-liberation libstb-dev libx11-dev libxext-dev libasound2-dev g++-mingw-w64-x86-64"
if [ "$1" = "--tests" ]; then
  PKGS="$PKGS libgtest-dev googletest libbenchmark-dev clang libclang-rt-14-dev dpkg-dev gifsicle imagemagick hyperfine time xvfb xauth x11-utils xcompmgr xdotool desktop-file-utils appstream wine64"
else
  PKGS="$PKGS libgtest-dev libbenchmark-dev"
fi
missing=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "Missing Debian packages. Run this once as root, then try again:"
  echo "  sudo apt-get install$missing"
  exit 1
fi
