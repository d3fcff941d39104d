#include "quillet/optimize/lzw_estimate.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

using optimize::EstimateLzwSize;

namespace {

int ToMemory(GifFileType* gif, const GifByteType* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + size);
  return size;
}

// The image's LZW data as giflib writes it at code size 8, sub-block framing removed.
std::vector<uint8_t> GiflibLzwData(const std::vector<uint8_t>& pixels, int width, int height) {
  std::vector<uint8_t> file;
  int err = 0;
  GifFileType* gif = EGifOpen(&file, &ToMemory, &err);
  EXPECT_NE(gif, nullptr);
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  EGifPutScreenDesc(gif, width, height, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
  std::vector<uint8_t> row(pixels);
  for (int y = 0; y < height; ++y) EGifPutLine(gif, row.data() + size_t(y) * size_t(width), width);
  EGifCloseFile(gif, &err);
  GifFreeMapObject(map);

  // header 6, screen 7, table 768, image descriptor 10, then the code size byte.
  size_t at = 6 + 7 + 768 + 10;
  EXPECT_EQ(file[at], 8);
  ++at;
  std::vector<uint8_t> data;
  while (at < file.size() && file[at] != 0) {
    const size_t n = file[at++];
    data.insert(data.end(), file.begin() + ptrdiff_t(at), file.begin() + ptrdiff_t(at + n));
    at += n;
  }
  return data;
}

// Walks giflib's code stream with the encoder's width rule and returns the bit offset at
// which its end code (257) starts, and the width it was written at; -1 if it is not found
// exactly as the last code of the stream.
long long EndCodeBit(const std::vector<uint8_t>& data, int* endWidth) {
  long long bit = 0;
  const long long total = (long long)data.size() * 8;
  int width = 9, next = 258;
  bool first = true;
  auto read = [&](int w) {
    int code = 0;
    for (int i = 0; i < w; ++i, ++bit)
      if (data[size_t(bit / 8)] >> (bit % 8) & 1) code |= 1 << i;
    return code;
  };
  while (bit + width <= total) {
    const long long start = bit;
    const int code = read(width);
    if (code == 257) {
      *endWidth = width;
      return (bit + 7) / 8 == (long long)data.size() ? start : -1;
    }
    if (code == 256) {
      if (!first && next < 4095) return -1;  // giflib clears only on a full table
      width = 9;
      next = 258;
      first = false;
      continue;
    }
    first = false;
    if (next >= (1 << width) && width < 12) ++width;
    if (next < 4095) ++next;
  }
  return -1;
}

struct Buffer {
  const char* name;
  int width, height;
  int kind;  // 0 flat, 1 random bytes, 2 few random colours, 3 gradient
};

std::vector<uint8_t> Make(const Buffer& b) {
  std::vector<uint8_t> px(size_t(b.width) * size_t(b.height), 0);
  std::mt19937 rng(7);
  for (size_t i = 0; i < px.size(); ++i) {
    if (b.kind == 1) px[i] = uint8_t(rng());
    if (b.kind == 2) px[i] = uint8_t(rng() % 4);
    if (b.kind == 3) px[i] = uint8_t((i % size_t(b.width)) / 3);
  }
  return px;
}

class LzwAgainstGiflib : public testing::TestWithParam<Buffer> {};

}  // namespace

// giflib also writes the end code; without it the stream is the same, so the estimate is
// the byte count of giflib's data cut just before its end code.
TEST_P(LzwAgainstGiflib, EqualsGiflibDataWithoutItsEndCode) {
  const Buffer& b = GetParam();
  const std::vector<uint8_t> px = Make(b);
  const std::vector<uint8_t> data = GiflibLzwData(px, b.width, b.height);
  int endWidth = 0;
  const long long endBit = EndCodeBit(data, &endWidth);
  ASSERT_GE(endBit, 0) << "giflib stream did not follow the expected code layout";

  size_t estimate = 0;
  ASSERT_TRUE(EstimateLzwSize(px.data(), b.width, b.height, &estimate));
  EXPECT_EQ(estimate, size_t((endBit + 7) / 8));
  // What that means for the whole data: one or two bytes fewer than giflib writes.
  EXPECT_EQ(data.size(), size_t((endBit + endWidth + 7) / 8));
  EXPECT_GE(data.size() - estimate, 1u);
  EXPECT_LE(data.size() - estimate, 2u);
}

INSTANTIATE_TEST_SUITE_P(Buffers, LzwAgainstGiflib,
                         testing::Values(Buffer{"one_pixel", 1, 1, 0}, Buffer{"flat", 300, 200, 0},
                                         Buffer{"flat_large", 1000, 1000, 0}, Buffer{"random", 256, 256, 1},
                                         Buffer{"random_odd", 97, 131, 1}, Buffer{"four_colours", 200, 150, 2},
                                         Buffer{"gradient", 640, 48, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LzwEstimate, SmallStreamsByHand) {
  // Clear (9 bits) + one code (9 bits) = 18 bits -> 3 bytes.
  const uint8_t one[] = {5};
  size_t n = 0;
  ASSERT_TRUE(EstimateLzwSize(one, 1, 1, &n));
  EXPECT_EQ(n, 3u);
  // "aaaa": clear, a, aa, a = 4 codes of 9 bits = 36 bits -> 5 bytes.
  const uint8_t four[] = {1, 1, 1, 1};
  ASSERT_TRUE(EstimateLzwSize(four, 4, 1, &n));
  EXPECT_EQ(n, 5u);
  // No pixels: the clear code alone.
  ASSERT_TRUE(EstimateLzwSize(nullptr, 0, 0, &n));
  EXPECT_EQ(n, 2u);
}
