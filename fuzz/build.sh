#!/bin/sh
# Builds the decoder fuzz target (not part of the CMake build):
#   fuzz/build.sh            -> fuzz/out/fuzz_decode_gif
#   fuzz/out/fuzz_decode_gif -max_len=65536 -rss_limit_mb=2048 -malloc_limit_mb=512 \
#       -dict=fuzz/gif.dict fuzz/corpus
# Findings worth keeping go to tests/parcelon/fixtures/fuzz/, which the unit tests replay.
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
mkdir -p "$here/out"
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" $(pkg-config --cflags Qt6Core Qt6Gui) \
  "$here/fuzz_decode_gif.cpp" \
  "$root/parcelon/gif_decoder.cpp" "$root/parcelon/gif_lzw.cpp" "$root/parcelon/dib.cpp" \
  "$root/libs/platform/cpalette.cpp" \
  $(pkg-config --libs Qt6Core Qt6Gui) -o "$here/out/fuzz_decode_gif"
echo "built $here/out/fuzz_decode_gif"
# The player's reading of whole packages (seeds: fuzz/make_player_seeds.py OUT_FOLDER).
p="$root/parcelon/player"
clang++ -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" $(pkg-config --cflags Qt6Core Qt6Gui) "$here/fuzz_player_package.cpp" \
  "$p/package_reader.cpp" "$p/animation_frames.cpp" "$p/frame_composer.cpp" "$p/playback.cpp" "$p/message_layout.cpp" "$p/wave_sound.cpp" \
  "$p/url_rule.cpp" "$root/parcelon/package_trailer.cpp" "$root/parcelon/gif_decoder.cpp" "$root/parcelon/gif_lzw.cpp" \
  "$root/parcelon/dib.cpp" "$root/libs/platform/cpalette.cpp" \
  $(pkg-config --libs Qt6Core Qt6Gui) -o "$here/out/fuzz_player_package"
echo "built $here/out/fuzz_player_package"
