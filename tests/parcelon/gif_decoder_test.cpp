/*
 * Checks the GIF decoder on small files assembled in memory, from the header check through decoded
 * frames to the bitmap and palette made from the first frame. Most tests join a screen, optional
 * control blocks, images and a trailer, decode the bytes into a DecodedGif and inspect its fields.
 * Streams that break the rules are packed code by code, because an encoder would not produce them.
 * Two things are told apart throughout: damage that still leaves a usable frame, and damage that
 * makes the decode fail with empty results. Pixel budgets and the palette reader for bitmaps are
 * tested at the end.
 */
#include "parcelon/gif_decoder.h"
#include "parcelon/dib.h"
#include "tests/parcelon/gif_bytes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

using namespace parcelon;
using namespace parceltest;

namespace {

bool Decode(const QByteArray& b, DecodedGif& gif) {
  return DecodeGifBuffer(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()), gif);
}
bool Header(const QByteArray& b) {
  return CheckGifHeader(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
}
// Copies four bytes in the machine's own order, so the expected values hold on a little-endian
// machine. memcpy also avoids an unaligned read.
uint32_t Word(const std::vector<uint8_t>& dib, int offset) {
  uint32_t v;
  std::memcpy(&v, dib.data() + offset, 4);
  return v;
}
uint16_t Half(const std::vector<uint8_t>& dib, int offset) {
  return uint16_t(dib[size_t(offset)] | (dib[size_t(offset) + 1] << 8));
}

// The smallest complete file: one 4 x 4 frame on a 4-colour global table. Its last byte is the
// trailer, so chopped(1) leaves a file that more blocks can follow.
const QByteArray kOk = Screen(4, 4, 2) + Gce(10) + Image(4, 4, Ramp(16, 4)) + ";";

// Signature and screen descriptor take 6 + 7 = 13 bytes, so 12 is one too few. A global table that
// is announced must be there in full: with 256 entries the header is 13 + 768 = 781 bytes, and 780
// are refused. The version is compared with its case.
TEST(GifHeader, SignatureVersionAndTable) {
  struct Case {
    const char* name;
    QByteArray bytes;
    bool ok;
  } cases[] = {
      {"89a", kOk, true},
      {"87a", Screen(4, 4, 2, "87a"), true},
      {"89A", Screen(4, 4, 2, "89A"), false},
      {"87b", Screen(4, 4, 2, "87b"), false},
      {"empty", QByteArray(), false},
      {"12 bytes", QByteArray("GIF89a") + QByteArray(6, 0), false},
      {"table one byte short", Screen(4, 4, 8).chopped(1), false},
      {"no table, bare screen", Screen(4, 4, 0), true},
      {"PNG", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(20, 0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(Header(c.bytes), c.ok) << c.name;
  DecodedGif gif;
  // Puts the good file's blocks behind a screen with a bad version, so only the version can be the
  // reason the full decode refuses it.
  EXPECT_FALSE(Decode(Screen(4, 4, 2, "89A") + kOk.mid(Screen(4, 4, 2).size()), gif));
}

// /dev/zero never ends and a pipe without a writer blocks, so a refusal has to come from the kind
// of file and not from reading it. If that check were lost, this test could hang instead of
// failing.
TEST(GifHeader, FilesThatAreNotRegularAreRefused) {
  QTemporaryDir dir;
  EXPECT_FALSE(CheckGifHeader(dir.path()));
  EXPECT_FALSE(CheckGifHeader(dir.path() + "/missing.gif"));
  EXPECT_FALSE(CheckGifHeader(QStringLiteral("/dev/zero")));
  DecodedGif gif;
  EXPECT_FALSE(DecodeGifFile(QStringLiteral("/dev/zero"), gif));
  const QString fifo = dir.path() + "/pipe.gif";  // opening it would wait for a writer
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  EXPECT_FALSE(CheckGifHeader(fifo));
  EXPECT_FALSE(DecodeGifFile(fifo, gif));
}

TEST(GifDecoder, FrameFieldsAndTransparentColor) {
  QByteArray b =
      Screen(5, 3, 2) + Gce(10) + Gce(37, 2, 3) + Image(5, 3, Ramp(15, 4)) + Gce(5) + Image(5, 3, Ramp(15, 2)) + ";";
  DecodedGif gif;
  ASSERT_TRUE(Decode(b, gif));
  ASSERT_EQ(gif.frames.size(), 2u);
  const GifFrame& f = gif.frames[0];
  EXPECT_EQ(f.delay, 37);  // the last extension before the image counts
  EXPECT_EQ(f.disposal, 3);
  EXPECT_TRUE(f.transparent);
  EXPECT_EQ(f.image.transparentIndex, 2);
  EXPECT_EQ(f.image.pixels, std::vector<uint8_t>({0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2}));
  ASSERT_TRUE(gif.hasTransparentColor);
  const QByteArray t = Table(4);
  // Index 2 of the table starts at byte 2 x 3 = 6. The colour is packed with red in the low byte,
  // then green, then blue, and 2 in the top byte.
  EXPECT_EQ(gif.transparentColor, 0x02000000u | uint8_t(t[6]) | (uint8_t(t[7]) << 8) | (uint32_t(uint8_t(t[8])) << 16));
  EXPECT_FALSE(gif.frames[1].transparent);
  EXPECT_EQ(gif.frames[1].image.transparentIndex, -1);  // flag clear: no index
  EXPECT_EQ(gif.frames[1].delay, 5);
}

TEST(GifDecoder, ColorsInUseDecideTheBitmap) {
  DecodedGif gif;
  // A 4-colour local table whose pixels use 0 and 2 keeps 3 colours: 4 bits per pixel.
  ASSERT_TRUE(Decode(Screen(4, 2, 0) + Image(4, 2, {0, 2, 0, 2, 2, 0, 0, 0}, 2) + ";", gif));
  // The count is the highest index used plus one, not the number of different colours: indices 0
  // and 2 give 3, because entry 1 must stay in the table for 2 to keep its place.
  EXPECT_EQ(gif.frames[0].image.colorsInUse, 3);
  // Offsets into the 40-byte bitmap header: 14 is the bits per pixel, 32 the colours used, 36 the
  // important colours. Three colours don't fit in 1 bit, and the next indexed depth is 4.
  EXPECT_EQ(Half(gif.firstFrameDib, 14), 4);
  EXPECT_EQ(Word(gif.firstFrameDib, 32), 3u);
  EXPECT_EQ(Word(gif.firstFrameDib, 36), 3u);
  EXPECT_EQ(gif.drawingPalette.GetEntryCount(), 3);
  // A frame on a 256-entry global table is 8-bit with 256 colours whatever it uses.
  ASSERT_TRUE(Decode(Screen(4, 2, 8) + Image(4, 2, Ramp(8, 2)) + ";", gif));
  EXPECT_EQ(Half(gif.firstFrameDib, 14), 8);
  EXPECT_EQ(Word(gif.firstFrameDib, 32), 256u);
  EXPECT_EQ(gif.drawingPalette.GetEntryCount(), 256);
}

// The heights include ones where passes are empty: the second pass starts at row 4, so images of
// 1, 2 or 3 rows have nothing in it. Pixels hold their row number, at most 16, which fits the
// 5-bit codes.
TEST(GifDecoder, InterlacedRowsArriveInPassOrder) {
  for (int h : {1, 2, 3, 5, 8, 10, 17}) {
    std::vector<int> pixels;
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < 3; ++x) pixels.push_back(r);
    DecodedGif gif;
    ASSERT_TRUE(Decode(Screen(3, h, 5) + Image(3, h, pixels, 0, true, 5) + ";", gif)) << h;
    std::vector<uint8_t> expected(pixels.begin(), pixels.end());
    EXPECT_EQ(gif.frames[0].image.pixels, expected) << h;
  }
  // The stream of a 10-row image, one index per row, read back: row r holds r.
  std::vector<int> stored = {0, 8, 4, 2, 6, 1, 3, 5, 7, 9};
  // The loop above relies on the builder to reorder rows, so the same mistake in builder and
  // decoder would cancel out. Here the order is written by hand: rows 0 and 8, then 4, then 2 and
  // 6, then the odd ones. 0x40 is the interlace flag.
  DecodedGif gif;
  ASSERT_TRUE(
      Decode(Screen(1, 10, 4) + ImageHeader(1, 10, 0, 0, 0x40) + char(4) + SubBlocks(LzwEncode(stored, 4)) + ";", gif));
  for (int r = 0; r < 10; ++r) EXPECT_EQ(gif.frames[0].image.pixels[size_t(r)], r);
}

TEST(GifDecoder, IndicesBeyondTheTableStayInsideTheBitmap) {
  DecodedGif gif;
  // A 4-colour global table, pixels of index 200: a 4-bit bitmap whose pixels read 0.
  ASSERT_TRUE(Decode(Screen(4, 4, 2) + Image(4, 4, std::vector<int>(16, 200), 0, false, 8) + ";", gif));
  EXPECT_EQ(gif.frames[0].image.pixels[0], 200);
  // The highest index plus one again, 200 + 1, though the table has only 4 entries. The frame
  // keeps the indices as they were stored; only the bitmap is held to the table.
  EXPECT_EQ(gif.frames[0].image.colorsInUse, 201);
  const std::vector<uint8_t>& dib = gif.firstFrameDib;
  EXPECT_EQ(Half(dib, 14), 4);
  // Header, 4 table entries of 4 bytes, then 4 rows: 4 pixels at 4 bits are 2 bytes, padded to 4.
  // The pixels therefore start at 40 + 16 = 56.
  ASSERT_EQ(dib.size(), 40u + 4 * 4 + 4 * 4);
  for (size_t i = 56; i < dib.size(); ++i) EXPECT_EQ(dib[i], 0) << i;
}

TEST(GifDecoder, BitmapRowsArePaddedBottomUp) {
  DecodedGif gif;
  ASSERT_TRUE(Decode(Screen(3, 2, 1) + Image(3, 2, {1, 0, 1, 0, 1, 1}) + ";", gif));
  const std::vector<uint8_t>& dib = gif.firstFrameDib;
  EXPECT_EQ(Half(dib, 14), 1);
  EXPECT_EQ(Word(dib, 20), 8u);  // two rows of 4 bytes
  // The 2-entry table ends at 40 + 8 = 48, where the rows begin. The leftmost pixel is the top bit
  // of a row's first byte.
  ASSERT_EQ(dib.size(), 40u + 2 * 4 + 8);
  const uint8_t* rows = dib.data() + 48;
  EXPECT_EQ(rows[0], 0b01100000);  // bottom row first: 0 1 1
  EXPECT_EQ(rows[4], 0b10100000);  // then the top row: 1 0 1
  EXPECT_EQ(rows[1] | rows[2] | rows[3] | rows[5], 0);
  // Reading the bitmap back must turn it upright again: image row 0 is 1 0 1, as it was given to
  // the encoder.
  QImage image = DibToImage(dib);
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixelIndex(0, 0), 1);
  EXPECT_EQ(image.pixelIndex(1, 1), 1);
  EXPECT_EQ(image.pixelIndex(0, 1), 0);
}

TEST(GifDecoder, StreamsAtTheEdgesOfLzw) {
  // Ramp only sets the length here; the loop replaces the values with a sequence that runs through
  // the whole 8-bit range.
  std::vector<int> big = Ramp(128 * 64, 251);
  for (size_t i = 0; i < big.size(); ++i) big[i] = int((i * 7 + i / 13) % 256);
  const QByteArray screen = Screen(128, 64, 8);
  // With code size 2, code 4 is CLEAR and 5 the end code. After 10000 clears the single pixel 2
  // must still come out, so repeated clears may not count as an error or as pixels.
  std::vector<int> clears(10000, 4);
  clears.push_back(2);
  clears.push_back(5);
  // Each stream gives a usable frame, and pixels it doesn't supply read 0. For "code above next",
  // 4 clears, 1 is a pixel, and the next free entry is then 6; code 7 refers to nothing, so
  // decoding stops and 1, 0, 0 remains. A frame lying outside the screen is decoded whole, not
  // clipped.
  struct Case {
    const char* name;
    QByteArray bytes;
    std::vector<int> pixels;  // expected start of the first frame
  } cases[] = {
      {"deferred clear", screen + ImageHeader(128, 64) + char(8) + SubBlocks(LzwEncode(big, 8, true)) + ";", big},
      {"clear every time", screen + ImageHeader(128, 64) + char(8) + SubBlocks(LzwEncode(big, 8)) + ";", big},
      {"10000 clears", Screen(1, 1, 2) + ImageHeader(1, 1) + char(2) + SubBlocks(PackCodes(2, clears)) + ";", {2}},
      {"code size 1",
       Screen(4, 1, 1) + ImageHeader(4, 1) + char(1) + SubBlocks(LzwEncode({1, 0, 1, 1}, 1)) + ";",
       {1, 0, 1, 1}},
      {"long run", Screen(4096, 64, 1) + Image(4096, 64, std::vector<int>(4096 * 64, 1)) + ";",
       std::vector<int>(4096 * 64, 1)},
      {"code above next: pixels so far",
       Screen(3, 1, 2) + ImageHeader(3, 1) + char(2) + SubBlocks(PackCodes(2, {4, 1, 7, 5})) + ";",
       {1, 0, 0}},
      {"more data than pixels",
       Screen(2, 1, 2) + ImageHeader(2, 1) + char(2) + SubBlocks(LzwEncode(Ramp(9, 4), 2)) + ";",
       {0, 1}},
      {"sub-block past the end",
       Screen(4, 1, 2) + ImageHeader(4, 1) + char(2) + char(200) + PackCodes(2, {4, 1, 2, 3, 0, 5}),
       {1, 2, 3, 0}},
      {"end code early",
       Screen(4, 4, 2) + ImageHeader(4, 4) + char(2) + SubBlocks(LzwEncode({1, 2, 3}, 2)) + ";",
       {1, 2, 3, 0, 0}},
      {"frame outside the screen",
       Screen(4, 4, 2) + ImageHeader(8, 8, 65530, 2) + char(2) + SubBlocks(LzwEncode(Ramp(64, 4), 2)) + ";",
       Ramp(64, 4)},
      {"short graphic control ignored",
       Screen(4, 1, 2) + QByteArray("\x21\xF9\x02\x01\x0a\x00", 6) + Image(4, 1, {3, 2, 1, 0}) + ";",
       {3, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    DecodedGif gif;
    ASSERT_TRUE(Decode(c.bytes, gif)) << c.name;
    const std::vector<uint8_t>& px = gif.frames[0].image.pixels;
    // std::equal reads as many pixels as expected, so the frame must be at least that long. Only
    // the start is compared, which lets a case list fewer pixels than its frame has.
    ASSERT_GE(px.size(), c.pixels.size()) << c.name;
    EXPECT_TRUE(std::equal(c.pixels.begin(), c.pixels.end(), px.begin())) << c.name;
    // Matters most for the short graphic control: its first data byte, 1, has the transparency
    // flag set, so an index other than -1 would mean the block had been used.
    EXPECT_EQ(gif.frames[0].image.transparentIndex, -1) << c.name;
  }
}

TEST(GifDecoder, FilesWithoutAUsableFrameFail) {
  // Clear, then 6, the next free entry. Such a code means "the previous string plus its first
  // pixel", and straight after a clear there is no previous string.
  std::vector<int> kwkwk = {4, 6, 5};
  // A frame counts only if at least one pixel was decoded: clear followed by the end code fails,
  // while one good pixel before a bad code was enough in the test above. LZW code sizes 0 and 9
  // lie just outside the accepted range, whose lower end, 1, is tested there too.
  struct Case {
    const char* name;
    QByteArray bytes;
  } cases[] = {
      {"junk to the end", Screen(4, 4, 2) + QByteArray(1000, 0x55)},
      {"extension introducer last", Screen(4, 4, 2) + "!\xF9"},
      {"descriptor cut", Screen(4, 4, 2) + QByteArray(",\0\0\0", 4)},
      {"local table cut", Screen(4, 4, 0) + ImageHeader(4, 4, 0, 0, 0x87) + Table(256).left(300)},
      {"zero width", Screen(4, 4, 2) + ImageHeader(0, 4) + QByteArray("\x02\x02\x4c\x01\x00", 5)},
      {"zero height", Screen(4, 4, 2) + ImageHeader(4, 0) + QByteArray("\x02\x02\x4c\x01\x00", 5)},
      {"code size 9", Screen(4, 1, 2) + ImageHeader(4, 1) + char(9) + SubBlocks("\xff\xff\xff") + ";"},
      {"code size 0", Screen(4, 1, 2) + ImageHeader(4, 1) + char(0) + SubBlocks("\xff") + ";"},
      {"65535 x 65535", Screen(4, 4, 2) + ImageHeader(65535, 65535) + char(2) + SubBlocks(LzwEncode(Ramp(16, 4), 2))},
      {"local table, no pixel before the end",
       Screen(2, 2, 0) + ImageHeader(2, 2, 0, 0, 0x81) + Table(4) + char(2) + SubBlocks(PackCodes(2, {4, 5})) + ";"},
      {"first code needs a previous one",
       Screen(3, 1, 0) + ImageHeader(3, 1, 0, 0, 0x81) + Table(4) + char(2) + SubBlocks(PackCodes(2, kwkwk)) + ";"},
      {"trailer at once", Screen(4, 4, 2) + ";"},
  };
  for (const Case& c : cases) {
    DecodedGif gif;
    EXPECT_FALSE(Decode(c.bytes, gif)) << c.name;
    // A failed decode must leave nothing half filled, neither frames, bitmap nor palette, so a
    // caller can't show part of a refused file.
    EXPECT_TRUE(gif.frames.empty() && gif.firstFrameDib.empty() && !gif.drawingPalette.IsValid()) << c.name;
  }
}

TEST(GifDecoder, DataEndingInsideAFrameEndsTheList) {
  QByteArray second = Image(4, 4, Ramp(16, 3));
  DecodedGif gif;
  // The first file loses its trailer and the second image its last 6 bytes. The cut frame stays in
  // the list at its full 16 pixels.
  ASSERT_TRUE(Decode(kOk.chopped(1) + second.chopped(6), gif));
  ASSERT_EQ(gif.frames.size(), 2u);
  EXPECT_EQ(gif.frames[1].image.pixels.size(), 16u);
  // 0x55 is no block's first byte, so the decoder looks on for the next block. The same `gif` is
  // used again: still 2 frames, not 4, shows that a decode replaces the old list.
  ASSERT_TRUE(Decode(kOk.chopped(1) + QByteArray(3, 0x55) + second + ";", gif));  // junk is skipped
  EXPECT_EQ(gif.frames.size(), 2u);
}

TEST(GifDecoder, LimitsStopTheListBeforeAllocating) {
  QByteArray frames;
  for (int i = 0; i < 100; ++i) frames += Image(8, 8, Ramp(64, 4));
  const QByteArray file = Screen(8, 8, 2) + frames + ";";
  DecodedGif gif;
  ASSERT_TRUE(Decode(file, gif));
  EXPECT_EQ(gif.frames.size(), 100u);
  // The limits are per frame, then for the whole file. The pixels of 100 frames are only 6400
  // bytes, far below 65536, so the total can end the list early only because a frame is charged
  // for more than its pixels.
  ASSERT_TRUE(DecodeGifBuffer(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()), gif,
                              GifLimits{1 << 16, 1 << 16}));
  EXPECT_GT(gif.frames.size(), 0u);
  EXPECT_LT(gif.frames.size(), 100u);  // the total budget ended the list
  // A frame has 8 x 8 = 64 pixels against a limit of 63, so not even the first one fits and the
  // whole decode fails.
  EXPECT_FALSE(DecodeGifBuffer(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()), gif,
                               GifLimits{63, 1 << 20}));  // one frame above the frame limit
}

// The logical screen is a player's canvas: one beyond the budget is refused whole, by the
// one-at-a-time reader as by the whole decode, however small its frames are.
TEST(GifDecoder, AScreenBeyondThePixelBudgetIsRefused) {
  // The last two cases bracket the default budget: 2048 x 2048 = 4194304 pixels are read, one more
  // column, 4196352, is refused.
  const struct {
    const char* name;
    int width, height;
    uint64_t screenPixels;
    bool read;
  } cases[] = {
      {"65535 x 65535, default budget", 65535, 65535, kMaxFramePixels, false},
      {"65535 x 65535, a player's 16 Mpixels", 65535, 65535, uint64_t(1) << 24, false},
      {"2048 x 2048 at the default budget", 2048, 2048, kMaxFramePixels, true},
      {"one pixel over", 2049, 2048, kMaxFramePixels, false},
  };
  for (const auto& c : cases) {
    const QByteArray file = Screen(c.width, c.height, 2) + Image(4, 4, Ramp(16, 4)) + ";";
    const auto* data = reinterpret_cast<const uint8_t*>(file.constData());
    // The size is reported even for screens that are then refused. Both factors are widened before
    // multiplying, as 65535 x 65535 doesn't fit in a signed 32-bit int.
    EXPECT_EQ(GifScreenPixels(data, size_t(file.size())), uint64_t(c.width) * uint64_t(c.height)) << c.name;
    const GifLimits limits{kMaxFramePixels, kMaxDecodedBytes, c.screenPixels};
    GifPicture picture;
    EXPECT_EQ(ReadGifFrames(data, size_t(file.size()), picture, limits), c.read) << c.name;
    CGifFrameReader reader;
    EXPECT_EQ(reader.Open(data, size_t(file.size()), limits), c.read) << c.name;
  }
}

TEST(PaletteFromDib, HeadersOfEveryKind) {
  // Builds a 1 x 1 bitmap with a 40-byte header: size at 0, width at 4, height at 8, planes at 12,
  // bits at 14, colours used at 32. Table and pixel bytes follow at the lengths asked for, so a
  // header can claim more than is there.
  auto info = [](uint16_t bits, uint32_t used, int tableBytes, int rows) {
    std::vector<uint8_t> d(40 + size_t(tableBytes) + size_t(rows), 0);
    d[0] = 40, d[4] = 1, d[8] = 1, d[12] = 1, d[14] = uint8_t(bits);
    std::memcpy(d.data() + 32, &used, 4);
    for (int i = 0; i < tableBytes; ++i) d[40 + size_t(i)] = uint8_t(i);
    return d;
  };
  // The entry count is the colours used, or 2 to the power of the bit count when that field is 0,
  // held to 256 and to what the block contains. Pixel bytes are not taken for colours: 3 x 4 table
  // bytes and a 4-byte row give 3 entries, not 4.
  struct Case {
    const char* name;
    std::vector<uint8_t> dib;
    int entries;
  } cases[] = {
      {"colours used", info(8, 5, 5 * 4, 4), 5},
      {"from the bit count", info(4, 0, 16 * 4, 4), 16},
      {"used above 256, bounded", info(8, 0xFFFFFFFFu, 256 * 4, 4), 256},
      {"bounded by the block", info(8, 0xFFFFFFFFu, 3 * 4, 4), 3},
      {"bit count says 2, none there", info(1, 0, 0, 4), 0},
      {"24-bit", info(24, 0, 0, 4), 0},
      {"too short", std::vector<uint8_t>(3, 40), 0},
  };
  for (const Case& c : cases) {
    platform::CPalette p = PaletteFromDib(c.dib);
    EXPECT_EQ(p.GetEntryCount(), c.entries) << c.name;
  }
  // The older 12-byte header has 16-bit fields, with the bit count at 10, and table entries of 3
  // bytes instead of 4. One bit per pixel gives 2 entries.
  std::vector<uint8_t> core(12 + 2 * 3 + 4, 0);
  core[0] = 12, core[4] = 1, core[6] = 1, core[8] = 1, core[10] = 1;
  core[12] = 10, core[13] = 20, core[14] = 30;  // blue, green, red
  platform::CPalette p = PaletteFromDib(core);
  ASSERT_EQ(p.GetEntryCount(), 2);
  // The table stores blue first and PALETTEENTRY red first, so 10, 20, 30 must come out as 30, 20,
  // 10. Reading 4-byte entries would shift the second colour.
  EXPECT_EQ(p.Entries()[0], (platform::PALETTEENTRY{30, 20, 10, 0}));
}

}  // namespace
