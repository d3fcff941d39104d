// The decoder against giflib on real files, and on broken ones never crashing.
#include "parcelon/gif_decoder.h"
#include "tests/support/corpus.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace parcelon;

namespace {

// Owns giflib's handle for one file. `gif` is null when the file can't be opened or read through,
// so callers must test it before use.
struct GiflibFile {
  GifFileType* gif = nullptr;
  explicit GiflibFile(const QString& path) {
    int error = 0;
    gif = DGifOpenFileName(QFile::encodeName(path).constData(), &error);
    if (gif && DGifSlurp(gif) != GIF_OK) Close();
  }
  ~GiflibFile() { Close(); }
  // Clearing the pointer makes a second call harmless: after a failed DGifSlurp the constructor
  // closes the file and the destructor calls this again.
  void Close() {
    int error = 0;
    if (gif) DGifCloseFile(gif, &error);
    gif = nullptr;
  }
};

TEST(GifCorpus, FirstFrameAgreesWithGiflib) {
  const QStringList files = testsupport::CorpusFiles("real");
  if (files.isEmpty()) GTEST_SKIP() << "no corpus files (QUILLET_CORPUS unset)";
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    GiflibFile ref(path);
    ASSERT_TRUE(ref.gif && ref.gif->ImageCount > 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The six signature bytes without "GIF": "GIF89a" leaves "89a".
    const QByteArray version = f.read(6).mid(3);
    DecodedGif ours;
    const bool decoded = DecodeGifFile(path, ours);
    // giflib has already read this file, so the two may differ here: for another version our
    // decoder must refuse, and there is no frame to compare.
    if (version != "87a" && version != "89a") {  // only these two versions are GIFs to us
      EXPECT_FALSE(decoded);
      continue;
    }
    ASSERT_TRUE(decoded);
    const SavedImage& image = ref.gif->SavedImages[0];
    const GifImage& mine = ours.frames[0].image;
    ASSERT_EQ(mine.width, image.ImageDesc.Width);
    ASSERT_EQ(mine.height, image.ImageDesc.Height);
    EXPECT_EQ(mine.left, image.ImageDesc.Left);
    EXPECT_EQ(mine.top, image.ImageDesc.Top);
    EXPECT_EQ(mine.interlaced, bool(image.ImageDesc.Interlace));
    // The size asserts above must come first: memcmp reads as many bytes from giflib's raster as
    // our frame holds.
    EXPECT_EQ(0, memcmp(mine.pixels.data(), image.RasterBits, mine.pixels.size()));
    // A frame's own colour table takes precedence over the global one. With neither, there are no
    // colours left to compare.
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : ref.gif->SColorMap;
    EXPECT_EQ(mine.usesGlobalTable, image.ImageDesc.ColorMap == nullptr);
    if (!map) continue;
    ASSERT_EQ(mine.tableSize, map->ColorCount);
    for (int i = 0; i < map->ColorCount; ++i) {
      const GifRgb& c = mine.colors[size_t(i)];
      // A failed ASSERT leaves the whole test, so one wrong entry doesn't produce hundreds of
      // messages, but later files aren't compared either.
      ASSERT_TRUE(c.red == map->Colors[i].Red && c.green == map->Colors[i].Green && c.blue == map->Colors[i].Blue)
          << "entry " << i;
    }
  }
}

// Either answer from the decoder is fine for these files; only accepted ones are checked further.
// A crash needs no check, as it ends the test program.
void DecodeEach(const QStringList& files) {
  for (const QString& path : files) {
    DecodedGif gif;
    if (DecodeGifFile(path, gif)) {
      // Whatever was accepted holds together: a bitmap for the first frame and its palette.
      EXPECT_FALSE(gif.firstFrameDib.empty()) << path.toStdString();
      EXPECT_TRUE(gif.drawingPalette.IsValid()) << path.toStdString();
      for (const GifFrame& frame : gif.frames)
        EXPECT_EQ(frame.image.pixels.size(), size_t(frame.image.width) * size_t(frame.image.height));
    }
    // Runs for refused files too, and its result is ignored: the call only has to return.
    CheckGifHeader(path);
  }
}

TEST(GifCorpus, MalformedFilesNeverCrash) {
  const QStringList files = testsupport::CorpusFiles("malformed");
  if (files.isEmpty()) GTEST_SKIP() << "no corpus files (QUILLET_CORPUS unset)";
  DecodeEach(files);
}

// The decoder fuzz target's kept inputs (tests/fuzz/decode_gif/, which its replay also runs):
// beyond not crashing, whatever the decoder accepts of them holds together.
TEST(GifFuzzFindings, StayFixed) {
  // The folder comes from the build as a macro. entryList returns bare names, so the folder is put
  // in front of each one.
  const QString folder = QStringLiteral(DECODER_FUZZ_INPUTS);
  QStringList files;
  for (const QString& name : QDir(folder).entryList(QDir::Files)) files << folder + QLatin1Char('/') + name;
  if (files.isEmpty()) GTEST_SKIP() << "no fuzz findings kept";
  DecodeEach(files);
}

}  // namespace
