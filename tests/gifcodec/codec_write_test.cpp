/*
 * Writes a small animation through the codec and checks the file with giflib and with the
 * project's own reader, then makes writing fail in several ways. SetUp builds the list of records,
 * whose pointers lead into the fixture's vectors. Write lends that list to a context for one call,
 * and TearDown destroys it, so the list must be back in m_list when a test ends.
 */
#include "libs/files/atomic_file.h"
#include "tests/gifcodec/codec_support.h"

#include <gtest/gtest.h>

#include <gif_lib.h>
#include <QDir>

using gifcodec::GifRecord;

namespace {

// Records of a small animation; buffers live in the fixture.
class CodecWriteTest : public ::testing::Test {
 protected:
  // The order of the Append calls is the order in the file. Screen, loop, three images, comment,
  // names and trailer fill exactly the eight places asked for.
  void SetUp() override {
    m_list = gifcodec::ChunkCreate(8);
    m_global = Entries(4);
    m_local = Entries(8);
    // The pair (row % 4, row % 3) repeats only after 12 rows, so all ten rows differ and a
    // misplaced one is noticed.
    for (int row = 0; row < 10; ++row) m_interlaced.insert(m_interlaced.end(), {uint8_t(row % 4), uint8_t(row % 3)});
    m_comment = std::string(600, 'c');
    m_names = std::vector<uint8_t>(700, 'n');
    m_loop = {1, 3, 0};

    GifRecord s;
    // Nothing else sets the record's kind, which Append needs to look up the size, so the kind has
    // to come with the fresh ScreenRecord.
    s.screen = gifcodec::ScreenRecord{};
    s.screen.width = 6;
    s.screen.height = 10;
    s.screen.globalTableFlag = 1;
    s.screen.colorCount = 4;
    s.screen.entries = m_global.data();
    s.screen.background = 3;
    s.screen.tableBits = 2;
    Append(s);
    Append(App("NETSCAPE", m_loop));
    Append(Image(2, 2, m_small, nullptr, 0, false));
    Append(Image(2, 2, m_small, m_local.data(), 8, false));  // local table
    Append(Image(2, 10, m_interlaced, nullptr, 0, true));    // global again after a local one
    GifRecord c;
    c.comment = gifcodec::CommentRecord{};
    c.comment.text = m_comment.data();
    c.comment.length = int(m_comment.size());
    Append(c);
    Append(App("QXANYGIF", m_names));
    GifRecord t;
    t.trailer = gifcodec::TrailerRecord{};
    Append(t);
  }
  void TearDown() override {
    gifcodec::ChunkDestroy(m_list);
    // Faults are set for the whole process through a pointer, so none may stay behind for the next
    // test.
    files::SetAtomicFileFaults(nullptr);
  }

  // Colour i is 10i, 20i, 30i and a zero byte: colour 7 is 70, 140, 210, the blue value checked
  // later. From i = 9 on, 30i would no longer fit a byte.
  static std::vector<uint8_t> Entries(int n) {
    std::vector<uint8_t> e;
    for (int i = 0; i < n; ++i)
      for (int k : {10 * i, 20 * i, 30 * i, 0}) e.push_back(uint8_t(k));
    return e;
  }
  // The record keeps pointers to the pixels and the local table, so those vectors must not be
  // resized while the list is in use. A null local table makes the image use the global one.
  GifRecord Image(int w, int h, std::vector<uint8_t>& pixels, uint8_t* local, int localCount, bool interlaced) {
    GifRecord r;
    r.image = gifcodec::ImageRecord{};
    r.image.width = w;
    r.image.height = h;
    r.image.interlaced = interlaced;
    r.image.graphicControl = 1;
    r.image.delay = 7;
    r.image.disposal = 2;
    r.image.transparencyFlag = 1;
    r.image.transparentIndex = 1;
    r.image.localTableFlag = local ? 1 : 0;
    r.image.localCount = localCount;
    r.image.localEntries = local;
    r.image.pixels = pixels.data();
    r.image.stride = w;
    return r;
  }
  GifRecord App(const char* id, std::vector<uint8_t>& data) {
    GifRecord r;
    r.application = gifcodec::ApplicationRecord{};
    // Copies exactly eight characters and no terminator, so id must have at least eight.
    std::memcpy(r.application.identifier, id, 8);
    std::memcpy(r.application.authCode, "2.0", 3);
    r.application.data = data.data();
    r.application.dataSize = int(data.size());
    return r;
  }
  // ASSERT leaves only this function: after a failed append SetUp carries on, and the test is
  // marked as failed.
  void Append(const GifRecord& r) { ASSERT_TRUE(gifcodec::ChunkAppend(m_list, &r, gifcodec::RecordSize(r.kind))); }
  bool Write(const QString& path) {
    gifcodec::AniGifContext ctx;
    const QByteArray name = path.toUtf8();
    std::memcpy(ctx.path, name.constData(), size_t(name.size()));
    ctx.list = m_list;
    const bool ok = gifcodec::AniGifAction(&ctx, gifcodec::kAniWrite, 0, nullptr) > 0;
    // Takes the list back from the context, as the fixture still needs it for more writes and for
    // TearDown.
    ctx.list = nullptr;
    return ok;
  }

  gifcodec::ChunkList* m_list = nullptr;
  std::vector<uint8_t> m_global, m_local, m_interlaced, m_small{0, 1, 2, 3}, m_names, m_loop;
  std::string m_comment;
  QTemporaryDir m_dir;
};

TEST_F(CodecWriteTest, GiflibReadsBackWhatWasWritten) {
  const QString path = m_dir.filePath("out.gif");
  ASSERT_TRUE(Write(path));
  const QByteArray bytes = codectest::FileBytes(path);
  EXPECT_TRUE(bytes.startsWith("GIF89a"));

  int err = 0;
  GifFileType* gif = DGifOpenFileName(path.toUtf8().constData(), &err);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK) << gif->Error;
  EXPECT_EQ(gif->SColorMap->ColorCount, 4);
  EXPECT_EQ(gif->SBackGroundColor, 3);
  ASSERT_EQ(gif->ImageCount, 3);
  EXPECT_EQ(gif->SavedImages[1].ImageDesc.ColorMap->ColorCount, 8);
  EXPECT_EQ(gif->SavedImages[1].ImageDesc.ColorMap->Colors[7].Blue, 210);
  // The third image has no table of its own, so the local table of the image before it was not
  // carried over.
  EXPECT_EQ(gif->SavedImages[2].ImageDesc.ColorMap, nullptr);
  // giflib's slurp puts interlaced rows back in display order.
  const SavedImage& li = gif->SavedImages[2];
  EXPECT_TRUE(li.ImageDesc.Interlace);
  EXPECT_EQ(std::vector<uint8_t>(li.RasterBits, li.RasterBits + 20), m_interlaced);
  GraphicsControlBlock gcb;
  ASSERT_EQ(DGifSavedExtensionToGCB(gif, 0, &gcb), GIF_OK);
  EXPECT_EQ(gcb.DelayTime, 7);
  EXPECT_EQ(gcb.DisposalMode, 2);
  EXPECT_EQ(gcb.TransparentColor, 1);
  // The comment and the name extension come after the last image, in 255-byte pieces.
  int commentBytes = 0, nameBytes = 0, owner = 0;
  // The variable owner remembers whose data the continuation blocks belong to: 1 for the name
  // extension, 2 for the comment, 0 for others. The comment adds up as 255 + 255 + 90 = 600, the
  // names as 255 + 255 + 190 = 700.
  for (int i = 0; i < gif->ExtensionBlockCount; ++i) {
    const ExtensionBlock& e = gif->ExtensionBlocks[i];
    EXPECT_LE(e.ByteCount, 255);
    if (e.Function != CONTINUE_EXT_FUNC_CODE) {
      owner = e.Function == APPLICATION_EXT_FUNC_CODE && std::memcmp(e.Bytes, "QXANYGIF", 8) == 0 ? 1 : 0;
      if (e.Function == COMMENT_EXT_FUNC_CODE) owner = 2;
      // A comment's first block already holds text and is counted. An application extension's
      // first block holds only its identifier, so its bytes are left out.
      if (owner == 2) commentBytes += e.ByteCount;
      continue;
    }
    if (owner == 1) nameBytes += e.ByteCount;
    if (owner == 2) commentBytes += e.ByteCount;
  }
  EXPECT_EQ(commentBytes, 600);
  EXPECT_EQ(nameBytes, 700);
  DGifCloseFile(gif, &err);

  codectest::Decoded d;  // and our own reader agrees
  ASSERT_TRUE(codectest::ReadFile(path, d));
  EXPECT_EQ(d.OfKind(gifcodec::kKindImage).size(), 3u);
  EXPECT_EQ(d.OfKind(gifcodec::kKindComment).front()->comment.length, 600);
}

TEST_F(CodecWriteTest, IndexBeyondTheTableIsRefusedNotMasked) {
  const QString path = m_dir.filePath("out.gif");
  // Masked to the table's two bits, 9 would turn into 1 and the write would wrongly succeed. Both
  // small images share these pixels.
  m_small[3] = 9;  // the global table has 4 entries
  EXPECT_FALSE(Write(path));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(m_small[3], 9) << "the caller's pixels are not changed";
}

TEST_F(CodecWriteTest, FailedWriteLeavesTheOldFileByteForByte) {
  const QString path = m_dir.filePath("out.gif");
  const QByteArray old("the file that was there");
  ASSERT_TRUE(files::WriteFileAtomically(path, old.constData(), size_t(old.size())));
  // A complete write is made first to learn the real length, from which the later fault positions
  // are worked out. It is removed again because the folder check below expects out.gif alone.
  ASSERT_TRUE(Write(m_dir.filePath("full.gif")));
  const int64_t size = codectest::FileBytes(m_dir.filePath("full.gif")).size();
  ASSERT_TRUE(QFile::remove(m_dir.filePath("full.gif")));

  std::vector<files::AtomicFileFaults> faults;
  // Beyond the first bytes, 6 is the end of the signature, 13 the end of the screen descriptor and
  // 25 = 13 + 4 * 3 the end of the global table. The last position, size - 1, is the trailer.
  for (int64_t at :
       {int64_t(0), int64_t(1), int64_t(6), int64_t(13), int64_t(25), size / 3, size / 2, size - 2, size - 1}) {
    files::AtomicFileFaults f;
    f.failWriteAtByte = at;
    faults.push_back(f);
  }
  // With -1 no write fails, so these two cases get through all the bytes and break only at the
  // fsync or at the rename.
  faults.push_back({-1, true, false});
  faults.push_back({-1, false, true});
  for (const auto& f : faults) {
    SCOPED_TRACE(testing::Message() << "fail at byte " << f.failWriteAtByte << " fsync " << f.failFsync << " rename "
                                    << f.failRename);
    files::SetAtomicFileFaults(&f);
    EXPECT_FALSE(Write(path));
    files::SetAtomicFileFaults(nullptr);
    EXPECT_EQ(codectest::FileBytes(path), old);
    // Hidden files are listed too, so a leftover temporary file whose name starts with a dot would
    // also be found.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"out.gif"});
  }
}

TEST_F(CodecWriteTest, ListWithoutScreenIsRefused) {
  gifcodec::ChunkList* empty = gifcodec::ChunkCreate(1);
  // Write uses m_list, so the empty list takes its place for one call. It is swapped back before
  // the destroy, which leaves the full list to TearDown.
  std::swap(empty, m_list);
  EXPECT_FALSE(Write(m_dir.filePath("x.gif")));
  std::swap(empty, m_list);
  gifcodec::ChunkDestroy(empty);
  EXPECT_FALSE(QFile::exists(m_dir.filePath("x.gif")));
}

}  // namespace
