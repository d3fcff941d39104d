#!/bin/sh
# Builds every libFuzzer target (clang, ASan + UBSan) into fuzz/out/build/fuzz/:
#   fuzz/build.sh          then   fuzz/run.sh SECONDS
# giflib is built from Debian's source package with the same instrumentation, so the
# fuzzer sees inside it (against the plain shared library it is blind). Not part of the
# main build; the test suite replays the kept findings through tests/fuzz.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out="$here/out"
flags="-g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
mkdir -p "$out"

giflib="$out/giflib"
if [ ! -f "$giflib/libgif.a" ]; then
  # Debian's own giflib source, fetched with apt-get from a private source list (the
  # system's lists and sources stay as they are).
  apt="$out/apt"
  mkdir -p "$apt/lists/partial" "$apt/src"
  echo "deb-src http://deb.debian.org/debian bookworm main" > "$apt/sources.list"
  set -- -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists="$apt/lists"
  apt-get "$@" update >/dev/null
  (cd "$apt/src" && apt-get "$@" source giflib >/dev/null 2>&1)
  src=$(find "$apt/src" -maxdepth 1 -type d -name 'giflib-*' | head -n 1)
  rm -rf "$giflib" && mkdir -p "$giflib/include"
  for f in dgif_lib egif_lib gifalloc gif_err gif_hash openbsd-reallocarray; do
    clang $flags -c "$src/$f.c" -o "$giflib/$f.o"
  done
  ar rcs "$giflib/libgif.a" "$giflib"/*.o
  cp "$src/gif_lib.h" "$giflib/include/"
fi

cmake -S "$root" -B "$out/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-g -O1" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-g -O1" \
  -DQUILLET_FUZZ=ON -DQUILLET_GUI=OFF -DQUILLET_BENCH=OFF \
  -DGIF_INCLUDE_DIR="$giflib/include" -DGIF_LIBRARY="$giflib/libgif.a" >/dev/null
cmake --build "$out/build" -j"${JOBS:-4}" >/dev/null
ls "$out/build/fuzz"
# The player's reading of whole packages (seeds: fuzz/make_player_seeds.py OUT_FOLDER). Its
# library is part of the widget build, which this build leaves out, so it is built here.
p="$root/parcelon/player"
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" $(pkg-config --cflags Qt6Core Qt6Gui) "$here/fuzz_player_package.cpp" \
  "$p/package_reader.cpp" "$p/animation_frames.cpp" "$p/frame_composer.cpp" "$p/message_layout.cpp" "$p/wave_sound.cpp" \
  "$p/url_rule.cpp" "$root/parcelon/show/playback.cpp" "$root/parcelon/show/address_rule.cpp" "$root/parcelon/format/"*.cpp "$root/libs/text/"*.cpp \
  $(pkg-config --libs Qt6Core Qt6Gui) -o "$out/fuzz_player_package"
echo "built $out/fuzz_player_package"
