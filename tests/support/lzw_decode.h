#pragma once
// Decodes one LZW code stream with giflib, as a decoder of a real file meets it: the stream
// is wrapped in a one-image GIF of width × height and read back with DGifSlurp.
#include <gif_lib.h>

#include <cstdint>
#include <cstring>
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
  std::vector<uint8_t> file = {'G', 'I', 'F', '8', '9', 'a', uint8_t(width), uint8_t(width >> 8), uint8_t(height),
                               uint8_t(height >> 8), 0xF7, 0, 0};  // a global table of 256 entries
  file.resize(file.size() + 768, 0);
  const uint8_t descriptor[] = {0x2C, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height),
                                uint8_t(height >> 8), 0};
  file.insert(file.end(), descriptor, descriptor + sizeof descriptor);
  file.push_back(uint8_t(minCodeSize));
  for (size_t at = 0; at < code.size(); at += 255) {
    const size_t n = std::min<size_t>(255, code.size() - at);
    file.push_back(uint8_t(n));
    file.insert(file.end(), code.begin() + ptrdiff_t(at), code.begin() + ptrdiff_t(at + n));
  }
  file.push_back(0);
  file.push_back(0x3B);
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
