// The pixels per palette entry, as the palette window, Select Unused and quillet-cli count
// them, against a count made with giflib's own reading of every real file of the corpus.
#include "quillet/document/palette_usage.h"
#include "tests/document/doc_support.h"
#include "tests/support/corpus.h"
#include "tests/support/shown.h"

using doctest::Slurped;

namespace {

testsupport::TestHookRegistrar g_strings(&quillet::InstallQuilletStrings);

class PaletteUsageCorpus : public doctest::DocTest {};

// giflib's count for one image: every pixel of its raster by index.
document::EntryCounts GiflibCounts(const SavedImage& image) {
  document::EntryCounts counts{};
  const size_t n = size_t(image.ImageDesc.Width) * size_t(image.ImageDesc.Height);
  for (size_t i = 0; i < n; ++i) ++counts[image.RasterBits[i]];
  return counts;
}

TEST_F(PaletteUsageCorpus, CountsMatchGiflib) {
  const QStringList files = testsupport::CorpusFiles("real");
  if (files.isEmpty()) GTEST_SKIP() << "no corpus files (QUILLET_CORPUS unset)";
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    Slurped gif(path);
    ASSERT_TRUE(gif.gif);
    CAGDoc doc;
    ASSERT_TRUE(testsupport::Shown(doc.OnOpenDocument(path)));
    ASSERT_EQ(doc.GetFrameCount(), gif.gif->ImageCount);
    const std::vector<document::PaletteUsage> all = document::AllPaletteUsages(doc);
    ASSERT_FALSE(all.empty());

    document::EntryCounts global{};
    std::vector<int> globalFrames;
    size_t local = 1;  // the local palettes follow the global one, in frame order
    for (int f = 0; f < gif.gif->ImageCount; ++f) {
      const SavedImage& image = gif.gif->SavedImages[f];
      const document::EntryCounts counts = GiflibCounts(image);
      if (image.ImageDesc.ColorMap) {
        ASSERT_LT(local, all.size());
        const document::PaletteUsage& u = all[local++];
        EXPECT_EQ(u.localFrame, f);
        EXPECT_EQ(u.total, counts) << "frame " << f;
        EXPECT_EQ(int(u.colors.size()), image.ImageDesc.ColorMap->ColorCount);
        EXPECT_EQ(document::UsageOfFramePalette(doc, f).total, counts);
      } else {
        globalFrames.push_back(f);
        for (size_t i = 0; i < global.size(); ++i) global[i] += counts[i];
      }
    }
    EXPECT_EQ(local, all.size());
    EXPECT_EQ(all.front().frames, globalFrames);
    EXPECT_EQ(all.front().total, global);
    // An entry is unused exactly when giflib saw no pixel of it under that palette.
    for (int i : all.front().Unused()) EXPECT_EQ(global[size_t(i)], 0u) << "entry " << i;
  }
}

}  // namespace
