#!/bin/sh
# Configures and builds incrementally. Usage: scripts/build.sh BUILD_DIR [cmake options]
# Without options an existing build folder keeps the options it was configured with; options
# given are applied to it again, so a folder made by hand takes what ./test.sh asks for.
set -e
dir="$1"; shift
if [ ! -f "$dir/build.ninja" ] || [ $# -gt 0 ]; then
  cmake -S "$(dirname "$0")/.." -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
fi
cmake --build "$dir" --parallel
