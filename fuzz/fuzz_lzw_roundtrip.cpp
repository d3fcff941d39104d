// libFuzzer entry for our LZW compressor: any indices, any code size, reset rule and lookahead, and
// giflib's decoder must give back exactly those indices; the size asked for without output
// must be the size written.
#include "libs/gifcodec/lzw_encoder.h"
#include "tests/support/lzw_decode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int minCodeSize = 2 + data[0] % 7;
  const gifcodec::LzwReset resets[] = {gifcodec::LzwReset::kWhenFull, gifcodec::LzwReset::kFrozen,
                                       gifcodec::LzwReset::kAdaptive, gifcodec::LzwReset::kEager};
  gifcodec::LzwOptions options{minCodeSize, resets[(data[0] >> 3) % 4], true};
  const int lookaheads[] = {0, 1, 2, 8};
  options.lookahead = lookaheads[(data[1] >> 3) % 4];
  // The rest are the pixels, repeated so that long inputs reach a full dictionary.
  const size_t repeat = 1 + (data[1] % 8);
  std::vector<uint8_t> px;
  for (size_t r = 0; r < repeat; ++r)
    for (size_t i = 2; i < size; ++i) px.push_back(uint8_t(data[i] & ((1 << minCodeSize) - 1)));
  if (px.empty()) return 0;
  const int width = int(std::min<size_t>(px.size(), 4096));
  const int height = int(px.size() / size_t(width));
  px.resize(size_t(width) * size_t(height));
  std::vector<uint8_t> code;
  const size_t bytes = gifcodec::LzwCompress(px.data(), px.size(), options, &code);
  if (bytes != code.size() || gifcodec::LzwCompress(px.data(), px.size(), options, nullptr) != bytes) std::abort();
  if (testsupport::DecodeWithGiflib(code, minCodeSize, width, height) != px) std::abort();
  return 0;
}
