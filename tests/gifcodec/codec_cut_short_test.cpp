// Files that end early: read as far as they decode, the way browsers show them.
#include "tests/gifcodec/codec_support.h"
#include "tests/support/gif_builder.h"

#include <gtest/gtest.h>

using namespace gifbytes;
using codectest::Decoded;
using codectest::ReadBytes;

namespace {

// Big enough for several 255-byte sub-blocks: giflib decodes whole sub-blocks only, so a cut
// keeps the rows of the sub-blocks before it.
constexpr int kW = 16, kH = 120;

// Rows that differ from each other and compress poorly, so a cut lands mid-frame.
std::vector<uint8_t> Rows() {
  std::vector<uint8_t> p;
  uint32_t seed = 12345;
  for (int i = 0; i < kW * kH; ++i) {
    seed = seed * 1103515245u + 12345u;
    p.push_back(uint8_t((seed >> 16) % 4));
  }
  return p;
}

// Rows in the order the file stores them.
std::vector<int> FileOrder(bool interlaced) {
  std::vector<int> order;
  static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass)
    for (int y = interlaced ? kStart[pass] : 0; y < kH; y += interlaced ? kStep[pass] : 1) order.push_back(y);
  return order;
}

struct CutCase {
  const char* name;
  QByteArray bytes;
  int completeFrames;
  int cutFrame;     // -1: the end fell between frames
  bool interlaced;  // of the cut frame
  int rest;         // the index the rows not decoded get
  std::vector<int> kinds;
};

std::vector<CutCase> Cases() {
  const QByteArray first = Screen(kW, kH, 2) + Image({.w = kW, .h = kH, .pixels = Rows()});
  const QByteArray second = Image({.w = kW, .h = kH, .pixels = Rows()});
  const QByteArray woven = Image({.w = kW, .h = kH, .pixels = Rows(), .interlace = true});
  // Half of the second frame's bytes: its descriptor and part of its data.
  auto half = [](const QByteArray& frame) { return frame.left(frame.size() / 2); };
  return {
      {"no trailer", first + second, 2, -1, false, 0, {1, 2, 2, 6}},
      {"ends in a frame's data", first + half(second), 1, 1, false, 0, {1, 2, 2, 6}},
      {"transparent rest", first + Gce(5, 3) + half(second), 1, 1, false, 3, {1, 2, 2, 6}},
      {"interlaced frame", first + half(woven), 1, 1, true, 0, {1, 2, 2, 6}},
      {"ends in a comment", first + second + Comment("never finished").left(8), 2, -1, false, 0, {1, 2, 2, 6}},
      {"ends in a descriptor", first + second.left(5), 1, -1, false, 0, {1, 2, 6}},
  };
}

class CodecCutShortTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CodecCutShortTest, KeepsWhatDecodesAndEndsAsTheTrailerWould) {
  const CutCase& c = GetParam();
  Decoded d;
  ASSERT_TRUE(ReadBytes(c.bytes, d)) << d.error.toStdString();
  std::vector<int> kinds;
  for (const auto& r : d.records) kinds.push_back(r.kind);
  EXPECT_EQ(kinds, c.kinds);
  EXPECT_EQ(d.listed, int(d.records.size())) << "the open's scan lists the same blocks";
  EXPECT_TRUE(d.cutShort.cut);
  EXPECT_EQ(d.cutShort.completeFrames, c.completeFrames);
  EXPECT_EQ(d.cutShort.cutFrame, c.cutFrame);

  const auto images = d.OfKind(gifcodec::kKindImage);
  const std::vector<uint8_t> source = Rows();
  for (int f = 0; f < c.completeFrames; ++f)
    EXPECT_EQ(std::vector<uint8_t>(images[f]->image.pixels, images[f]->image.pixels + kW * kH), source) << f;
  if (c.cutFrame < 0) return;

  ASSERT_EQ(d.cutShort.frameRows, kH);
  const int kept = d.cutShort.keptRows;
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, kH);
  const uint8_t* pixels = images[size_t(c.cutFrame)]->image.pixels;
  const std::vector<int> order = FileOrder(c.interlaced);
  for (int i = 0; i < kH; ++i) {
    const int y = order[size_t(i)];
    const std::vector<uint8_t> row(pixels + y * kW, pixels + (y + 1) * kW);
    if (i < kept)
      EXPECT_EQ(row, std::vector<uint8_t>(source.begin() + y * kW, source.begin() + (y + 1) * kW)) << "row " << y;
    else EXPECT_EQ(row, std::vector<uint8_t>(kW, uint8_t(c.rest))) << "row " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, CodecCutShortTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!isalnum(uint8_t(ch))) ch = '_';
  return n;
});

TEST(CodecCutShort, OtherDamageStillFailsAndWholeFilesAreNotCut) {
  const QByteArray ok = Gif(Screen(4, 4, 2) + Image({}));
  Decoded whole;
  ASSERT_TRUE(ReadBytes(ok, whole));
  EXPECT_FALSE(whole.cutShort.cut);
  // Junk where the next block should start is damage, not an early end.
  Decoded junk;
  EXPECT_FALSE(ReadBytes(ok.left(ok.size() - 1) + QByteArray(2, '\0') + Image({}) + ';', junk));
  EXPECT_FALSE(junk.cutShort.cut);
  // Nothing decodes when the screen itself is cut.
  Decoded screen;
  EXPECT_FALSE(ReadBytes(Screen(4, 4, 8).left(113), screen));
}

}  // namespace
