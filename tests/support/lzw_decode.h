#pragma once
// Decodes one LZW code stream with giflib, as a decoder of a real file meets it: the stream
// is wrapped in a one-image GIF of width × height and read back with DGifSlurp.
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace testsupport {

struct MemoryReader {
  const std::vector<uint8_t>* bytes;
  size_t at = 0;
};

inline int ReadMemory(GifFileType* gif, GifByteType* to, int n) {
  auto* r = static_cast<MemoryReader*>(gif->UserData);
  const size_t left = r->bytes->size() - r->at;
  const size_t take = std::min(left, size_t(n));
  std::memcpy(to, r->bytes->data() + r->at, take);
  r->at += take;
  return int(take);
}

// The indices giflib decodes, or an empty vector when it refuses the stream.
inline std::vector<uint8_t> DecodeWithGiflib(const std::vector<uint8_t>& code, int minCodeSize, int width, int height) {
  const uint8_t header[] = {
      'G',  'I', 'F', '8', '9', 'a', uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8),
      0xF7, 0,   0};  // a global table of 256 entries
  const uint8_t descriptor[] = {
      0x2C, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), 0};
  // The whole file's size first, then every piece copied in place (no growing vector).
  const size_t blocks = (code.size() + 254) / 255;
  std::vector<uint8_t> file(sizeof header + 768 + sizeof descriptor + 1 + blocks + code.size() + 2, 0);
  uint8_t* at = std::copy(std::begin(header), std::end(header), file.data()) + 768;
  at = std::copy(std::begin(descriptor), std::end(descriptor), at);
  *at++ = uint8_t(minCodeSize);
  for (size_t from = 0; from < code.size(); from += 255) {
    const size_t n = std::min<size_t>(255, code.size() - from);
    *at++ = uint8_t(n);
    at = std::copy_n(code.data() + from, n, at);
  }
  *at++ = 0;
  *at = 0x3B;
  MemoryReader reader{&file};
  int err = 0;
  GifFileType* gif = DGifOpen(&reader, &ReadMemory, &err);
  if (!gif) return {};
  std::vector<uint8_t> out;
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
    const GifByteType* px = gif->SavedImages[0].RasterBits;
    out.assign(px, px + size_t(width) * size_t(height));
  }
  DGifCloseFile(gif, &err);
  return out;
}

}  // namespace testsupport
