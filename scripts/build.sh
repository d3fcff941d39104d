#!/bin/sh
# Configures (once) and builds incrementally. Usage: scripts/build.sh BUILD_DIR [cmake options]
set -e
dir="$1"; shift
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
fi
cmake --build "$dir" --parallel
