/*
 * Feeds hand-built GIF bytes to the codec and checks the records, control values and errors that
 * come back. Most tests go through ReadBytes, which opens and reads the bytes as a file and leaves
 * the result in a Decoded. The tests for aborting and for irregular files drive a codec context
 * themselves, since they need their own callback or path. The chunk list test uses no file at all.
 */
#include "tests/gifcodec/codec_support.h"
#include "tests/support/gif_builder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace gifbytes;
using codectest::Decoded;
using codectest::ReadBytes;
using gifcodec::GifRecord;

namespace {

// Its last byte is the trailer, so the cases below take ok.left(ok.size() - 1) to get the same
// file without one.
QByteArray Ok() { return Gif(Screen(4, 4, 2) + Gce(10) + Image({})); }

// The flag opens is the expected result of the open and the read together, so a file that opens
// but fails while being read counts as false.
struct BadInput {
  const char* name;
  QByteArray bytes;
  bool opens;
};

// Byte strings with zeros inside are given with their length, as QByteArray would otherwise stop
// at the first zero. For the cut table, 13 bytes of signature and screen come before 768 bytes of
// colours, so left(113) keeps 100 bytes of the table.
std::vector<BadInput> BadInputs() {
  const QByteArray ok = Ok();
  // Only 16 real pixels stand behind the huge frame. The claimed 65535 × 32767 = 2147385345 still
  // fits a signed 32-bit int, so a check for overflow alone would let it pass.
  std::vector<uint8_t> tiny(16, 0);
  return {
      {"empty", QByteArray(), false},
      {"png signature", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(20, '\0'), false},
      {"header only", QByteArray("GIF89a\x04\x00", 8), false},
      {"global table cut", Screen(4, 4, 8).left(113), false},
      {"odd version accepted", QByteArray("GIF00z") + ok.mid(6), true},
      {"zero width frame", Gif(Screen(4, 4, 2) + ImageHeader(0, 4) + QByteArray("\x02\x02\x4c\x01\x00", 5)), false},
      // 65535 × 32767 pixels claimed in a few bytes: refused before any buffer exists.
      {"huge frame", Gif(Screen(4, 4, 2) + ImageHeader(65535, 32767) + char(2) + SubBlocks(Lzw(tiny, 2))), false},
      // A file that ends early opens with what decodes (see codec_cut_short_test.cpp), but one
      // that ends before a row of its first frame decoded holds no picture at all.
      {"ends inside its only frame before a row", ok.left(ok.size() - 6), false},
      {"no trailer", ok.left(ok.size() - 1), true},
      {"junk between blocks", ok.left(ok.size() - 1) + QByteArray(2, '\0') + Image({}) + ';', false},
      {"no palette at all", Gif(Screen(4, 4, 0) + Image({})), true},
      {"frame outside the screen", Gif(Screen(4, 4, 2) + Image({.x = 65532, .y = 2})), true},
      {"background beyond palette", Gif(Screen(4, 4, 2, 200) + Image({})), true},
      {"gce of 3 bytes", Gif(Screen(4, 4, 2) + QByteArray("\x21\xF9\x03\x01\x0a\x00\x00", 7) + Image({})), true},
      {"netscape 1-byte block",
       Gif(Screen(4, 4, 2) + QByteArray("\x21\xFF\x0BNETSCAPE2.0\x01\x01\x00", 17) + Image({})), true},
  };
}

class CodecBadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(CodecBadInputTest, OpensOrFailsWithReason) {
  Decoded d;
  const bool ok = ReadBytes(GetParam().bytes, d);
  EXPECT_EQ(ok, GetParam().opens) << d.error.toStdString();
  // A refusal without a message fails the test too.
  if (!ok) {
    EXPECT_FALSE(d.error.isEmpty());
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must differ:
// "png signature" becomes "png_signature". Two input names that differ only in punctuation would
// clash.
INSTANTIATE_TEST_SUITE_P(Inputs, CodecBadInputTest, ::testing::ValuesIn(BadInputs()), [](const auto& info) {
  std::string n = info.param.name;
  // The cast matters because isalnum is undefined for negative char values.
  for (char& c : n)
    if (!isalnum(uint8_t(c))) c = '_';
  return n;
});

TEST(CodecRead, RecordsInFileOrderWithControlValues) {
  const QByteArray bytes = Gif(Screen(5, 3, 1, 1) + Netscape(7) + Comment("first") + Gce(25, 3, 2, true) +
                               Image({.w = 2, .h = 2, .pixels = {0, 1, 1, 0}, .x = 3, .y = 1}) +
                               Image({.w = 1, .h = 1, .pixels = {1}, .localBits = 3}) + Comment("after"));
  Decoded d;
  ASSERT_TRUE(ReadBytes(bytes, d)) << d.error.toStdString();
  std::vector<int> kinds;
  for (const auto& r : d.records) kinds.push_back(r.kind);
  // Eight blocks give seven records: the graphic control has none of its own and is folded into
  // the image after it.
  EXPECT_EQ(kinds, (std::vector<int>{1, 5, 4, 2, 2, 4, 6}));

  const gifcodec::ScreenRecord& s = d.records[0].screen;
  EXPECT_EQ(s.width, 5);
  EXPECT_EQ(s.colorCount, 2);
  EXPECT_EQ(s.background, 1);
  // Each colour takes four bytes, so colour i starts at 4 * i.
  EXPECT_EQ(s.entries[4 + 0], 37);  // colour 1 red
  EXPECT_EQ(d.records[1].application.dataSize, 3);
  // The loop count's low byte comes second, after the sub-block's leading 1.
  EXPECT_EQ(d.records[1].application.data[1], 7);
  EXPECT_STREQ(d.records[2].comment.text, "first");

  const gifcodec::ImageRecord& a = d.records[3].image;
  EXPECT_EQ(a.graphicControl & 1, 1);
  EXPECT_EQ(a.delay, 25);
  EXPECT_EQ(a.transparencyFlag, 1);
  EXPECT_EQ(a.transparentIndex, 3);
  EXPECT_EQ(a.disposal, 2);
  EXPECT_EQ(a.userInput, 1);
  EXPECT_EQ(a.left, 3);
  EXPECT_EQ(a.encoderWord, 64);
  EXPECT_EQ(std::vector<uint8_t>(a.pixels, a.pixels + 4), (std::vector<uint8_t>{0, 1, 1, 0}));

  const gifcodec::ImageRecord& b = d.records[4].image;
  EXPECT_EQ(b.graphicControl, 0) << "control values belong to one image only";
  EXPECT_EQ(b.localTableFlag, 1);
  // The table size follows localBits, 2^3 = 8, although the single pixel uses index 1 only.
  EXPECT_EQ(b.localCount, 8);
  EXPECT_EQ(b.codeBits, 3);
  EXPECT_STREQ(d.records[5].comment.text, "after") << "extensions after the last frame are read";
}

TEST(CodecRead, InterlacedRowsComeInDisplayOrder) {
  std::vector<uint8_t> pixels;
  // Row 1 is {1, 2}. The second row stored in an interlaced file is row 8, which is {0, 3}, so
  // rows left in file order would not match.
  for (int row = 0; row < 10; ++row) pixels.insert(pixels.end(), {uint8_t(row % 4), uint8_t(3 - row % 4)});
  Decoded d;
  ASSERT_TRUE(ReadBytes(Gif(Screen(2, 10, 2) + Image({.w = 2, .h = 10, .pixels = pixels, .interlace = true})), d));
  const gifcodec::ImageRecord& r = d.OfKind(gifcodec::kKindImage).front()->image;
  EXPECT_EQ(r.interlaced, 1);
  EXPECT_EQ(std::vector<uint8_t>(r.pixels, r.pixels + 20), pixels);
}

TEST(CodecRead, OddBlocksKeptAsFoundOrDropped) {
  // Pixel values beyond the table are kept as read; plain text and unknown extensions are
  // dropped together with the control values that belonged to the text; a long
  // application extension arrives joined.
  const QByteArray plainText = QByteArray("\x21\x01\x0C", 3) + QByteArray(12, '\0') + SubBlocks("text");
  // A sub-block holds at most 255 bytes, so 600 bytes need at least three and have to be joined
  // again.
  const QByteArray longName(600, 'n');
  // Gce(99) stands before the plain text, so the image that follows must not inherit its delay.
  // The pixels 255 and 254 lie far outside the two-colour table.
  const QByteArray bytes = Gif(Screen(4, 1, 1) + Gce(99) + plainText + QByteArray("\x21\x99\x01x\x00", 5) +
                               Image({.w = 4, .h = 1, .pixels = {255, 254, 3, 2}, .mcs = 8}) +
                               App("QXANYGIF2.0", longName) + App("XMP DataXMP", "ignored"));
  Decoded d;
  ASSERT_TRUE(ReadBytes(bytes, d)) << d.error.toStdString();
  const auto images = d.OfKind(gifcodec::kKindImage);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0]->image.graphicControl, 0);
  EXPECT_EQ(std::vector<uint8_t>(images[0]->image.pixels, images[0]->image.pixels + 4),
            (std::vector<uint8_t>{255, 254, 3, 2}));
  const auto apps = d.OfKind(gifcodec::kKindApplication);
  ASSERT_EQ(apps.size(), 2u);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(apps[0]->application.data), apps[0]->application.dataSize),
            longName);
  // Of the eleven characters only the first eight are the identifier; the last three are the
  // authentication code.
  EXPECT_STREQ(apps[1]->application.identifier, "XMP Data");
}

TEST(CodecRead, CallbackAbortEndsTheRead) {
  const QByteArray bytes = Ok();
  QTemporaryDir dir;
  const QString path = dir.filePath("a.gif");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
  f.close();
  gifcodec::AniGifContext ctx;
  // The temporary from toUtf8 lives until the end of the full expression, so the pointer hidden in
  // the integer stays valid during the call.
  ASSERT_GT(
      gifcodec::AniGifAction(&ctx, gifcodec::kAniOpen, reinterpret_cast<intptr_t>(path.toUtf8().constData()), nullptr),
      0);
  EXPECT_EQ(gifcodec::ChunkCount(ctx.list), 3) << "screen, image, trailer";
  // Returns -1 when the codec asks for the image's buffers, before any pixels could be delivered,
  // and 1 for everything else.
  auto abort = [](gifcodec::AniGifContext*, int32_t phase, GifRecord* r, void*) {
    return (phase == gifcodec::kPhaseBuffers && r->kind == gifcodec::kKindImage) ? -1 : 1;
  };
  // The unary plus turns the lambda, which captures nothing, into a plain function pointer that
  // can pass through intptr_t.
  EXPECT_LT(gifcodec::AniGifAction(&ctx, gifcodec::kAniRead, reinterpret_cast<intptr_t>(+abort), nullptr), 0);
  // An aborted read leaves the list in place, and the test has to destroy it.
  gifcodec::ChunkDestroy(ctx.list);
}

TEST(CodecRead, RefusesWhatIsNotARegularFile) {
  // A FIFO would block the open, /dev/zero would never end.
  QTemporaryDir dir;
  const QByteArray fifo = QFile::encodeName(dir.filePath("pipe.gif"));
  ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
  // Besides the two devices, a folder and a missing path must fail the same way: result 0, an
  // error text and no list to free.
  for (const QByteArray& path :
       {fifo, QByteArray("/dev/zero"), QFile::encodeName(dir.path()), QByteArray("/no/such.gif")}) {
    SCOPED_TRACE(path.toStdString());
    gifcodec::AniGifContext ctx;
    EXPECT_EQ(gifcodec::AniGifOpen(ctx, path.constData()), 0);
    EXPECT_FALSE(gifcodec::AniGifErrorText(ctx).isEmpty());
    EXPECT_EQ(ctx.list, nullptr);
  }
}

TEST(ChunkList, Actions) {
  // Every action returns an integer, so the new list's pointer has to be cast back. The list
  // starts with room for two records.
  auto* list =
      reinterpret_cast<gifcodec::ChunkList*>(gifcodec::ChunkAction(nullptr, gifcodec::kChunkCreate, 2, nullptr));
  ASSERT_NE(list, nullptr);
  gifcodec::CommentRecord c;
  c.length = 5;
  gifcodec::TrailerRecord t;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gifcodec::ChunkAction(list, gifcodec::kChunkAppend, sizeof c, &c), 1);
  EXPECT_EQ(gifcodec::ChunkAction(list, gifcodec::kChunkAppend, sizeof t, &t), 1) << "grows past its room";
  EXPECT_EQ(gifcodec::ChunkAction(list, gifcodec::kChunkCount, 0, nullptr), 4);
  // Indices start at 0: 1 is the second comment, 3 the trailer, and 4 is past the end and gives 0.
  auto* r = reinterpret_cast<GifRecord*>(gifcodec::ChunkAction(list, gifcodec::kChunkGet, 1, nullptr));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->comment.length, 5);
  r->comment.length = 9;  // changeable in place
  EXPECT_EQ(gifcodec::ChunkGet(list, 1)->comment.length, 9);
  EXPECT_EQ(gifcodec::ChunkGet(list, 3)->kind, gifcodec::kKindTrailer);
  EXPECT_EQ(gifcodec::ChunkAction(list, gifcodec::kChunkGet, 4, nullptr), 0);
  // The record c is smaller than the size claimed, so copying that many bytes would read past its
  // end.
  EXPECT_EQ(gifcodec::ChunkAction(list, gifcodec::kChunkAppend, sizeof(GifRecord) + 1, &c), 0) << "oversized record";
  gifcodec::ChunkAction(list, gifcodec::kChunkDestroy, 0, nullptr);
}

}  // namespace
