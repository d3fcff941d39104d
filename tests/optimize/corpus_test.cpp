// Every animated file of the corpus, optimised with each preset: the lossless ones must
// show exactly what the document shows, the lossy ones the same timeline and a mean PSNR
// of the shown images above a floor (lossy LZW also the same transparency).
#include "tests/support/corpus.h"
#include "engine_fixture.h"
#include "quillet/base/settings.h"
#include "quillet/optimize/composite.h"
#include "quillet/optimize/frame_encoding.h"
#include "quillet/optimize/optimizer.h"
#include "tests/support/lzw_decode.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>

using namespace testopt;
using optimize::BrowserTimeline;
using optimize::CompositeFrames;
using optimize::CompositeInputFromDocument;

namespace {

// The moments (hundredths of a second from the start) at which each image appears, and
// the end of the last.
std::vector<int> Moments(const std::vector<optimize::ShownImage>& images) {
  std::vector<int> out{0};
  for (const auto& image : images) out.push_back(out.back() + image.delay);
  return out;
}

// A lossy copy keeps the timeline: the same length, and every image of the copy appears at
// a moment an image of the input appears (neighbours that became equal may have merged).
void ExpectSameTimeline(const std::vector<optimize::ShownImage>& before,
                        const std::vector<optimize::ShownImage>& after) {
  const std::vector<int> in = Moments(before), out = Moments(after);
  EXPECT_EQ(in.back(), out.back()) << "total delay";
  for (int moment : out) EXPECT_TRUE(std::binary_search(in.begin(), in.end(), moment)) << "image at " << moment;
}

bool SameImages(const std::vector<optimize::ShownImage>& a, const std::vector<optimize::ShownImage>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].delay != b[i].delay || a[i].pixels != b[i].pixels) return false;
  return true;
}

void ExpectSameImages(const std::vector<optimize::ShownImage>& before, const std::vector<optimize::ShownImage>& after) {
  ASSERT_EQ(before.size(), after.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(before[i].delay, after[i].delay) << "image " << i;
    EXPECT_TRUE(before[i].pixels == after[i].pixels) << "image " << i;
  }
}

uint32_t BackgroundColor(const CAGDoc& doc) {
  platform::PALETTEENTRY e{};
  doc.GetHeader()->GetColors(doc.GetHeader()->Background(), 1, &e);
  return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
}

// The image shown at `moment` (hundredths from the start).
const optimize::ShownImage& ShownAt(const std::vector<optimize::ShownImage>& images, int moment) {
  int end = 0;
  for (const auto& image : images)
    if ((end += image.delay) > moment) return image;
  return images.back();
}

// Lossy LZW changes colours, never transparency: at every moment each pixel is transparent
// in the copy exactly where it is in the input. With `bound` (lossy coding alone, no palette
// of fewer colours), also no shown colour strays further than the bound from the input's,
// however many frames rely on what the earlier ones left.
void ExpectTransparencyKept(const std::vector<optimize::ShownImage>& before,
                            const std::vector<optimize::ShownImage>& after, int bound) {
  int moment = 0;
  for (size_t n = 0; n < before.size(); moment += before[n++].delay) {
    const std::vector<uint32_t>& a = before[n].pixels;
    const std::vector<uint32_t>& b = ShownAt(after, moment).pixels;
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i] >> 24, b[i] >> 24) << "image " << n << " pixel " << i;
      if (bound < 0) continue;
      int distance = 0;
      for (int shift : {0, 8, 16}) {
        const int d = int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF);
        distance += d * d;
      }
      ASSERT_LE(distance, bound) << "image " << n << " pixel " << i;
    }
  }
}

struct Preset {
  const char* name;
  optimize::OptimizationPresets presets;
  bool lossless;
  double floorDb;  // lossy: the least mean PSNR of the shown images
  optimize::OptimizerOptions options = {};
};

optimize::OptimizerOptions Lossy(int level) {
  optimize::OptimizerOptions o = optimize::OptimizerOptions::Smallest();
  o.lossy = level;
  return o;
}

const Preset kPresets[] = {
    {"analyze+redundant", {0, 64, 0, 1, 1, 0}, true, 0},
    {"redundant", {0, 64, 0, 0, 1, 0}, true, 0},
    {"analyze", {0, 64, 0, 1, 0, 0}, true, 0},
    {"plain", {0, 64, 0, 0, 0, 1}, true, 0},
    {"global64", {1, 64, 0, 1, 1, 0}, false, 30.0},
    // Dithering spreads each pixel's error over its neighbours: smoother to the eye, a little
    // lower by PSNR (the corpus's photographic frames come to just under 30 dB).
    {"global256+dither", {1, 256, 1, 1, 1, 0}, false, 28.0},
    // quillet-cli's defaults: own encoder, choices by real size.
    {"smallest analyze+redundant", {0, 64, 0, 1, 1, 0}, true, 0, optimize::OptimizerOptions::Smallest()},
    {"smallest global64", {1, 64, 0, 1, 1, 0}, false, 30.0, optimize::OptimizerOptions::Smallest()},
    // quillet-cli's --lossy: alone (the corpus's least comes to 29.2 dB), with 64 colours
    // (27.4 dB: both errors add up) and dithered.
    {"lossy", {0, 64, 0, 1, 1, 0}, false, 27.0, Lossy(optimize::OptimizerOptions::kDefaultLossy)},
    {"lossy global64", {1, 64, 0, 1, 1, 0}, false, 25.0, Lossy(optimize::OptimizerOptions::kDefaultLossy)},
    {"lossy global64+dither", {1, 64, 1, 1, 1, 0}, false, 24.0, Lossy(optimize::OptimizerOptions::kDefaultLossy)},
};

// Every frame of the document, through our encoder and giflib's decoder, comes back as
// the same indices.
void ExpectFramesRoundTrip(const CAGDoc& doc) {
  for (int n = 0; n < doc.GetFrameCount(); ++n) {
    const CGifNode* node = doc.GetFrame(n);
    int w = 0, h = 0;
    node->GetSize(w, h);
    const std::vector<uint8_t> px(node->GetPixels(), node->GetPixels() + size_t(w) * size_t(h));
    optimize::EncodedImage image;
    optimize::EncodeImage({.pixels = px.data(), .width = w, .height = h}, optimize::EncodeRule{}, &image);
    EXPECT_TRUE(testsupport::DecodeWithGiflib(image.data, image.minCodeSize, w, h) == px) << "frame " << n;
  }
}

}  // namespace

TEST(OptimizerCorpus, LosslessPresetsRenderTheSameAndLossyOnesCloseToTheInput) {
  const QStringList files = testsupport::CorpusFiles("real");
  if (files.isEmpty()) GTEST_SKIP() << "no corpus files (QUILLET_CORPUS unset)";
  base::ResetSettingsToDefaults();
  QTemporaryDir tmp;
  int animated = 0, fitting = 0;
  for (const QString& path : files) {
    CAGDoc doc;
    if (!testsupport::Shown(doc.OnOpenDocument(path)) || doc.GetFrameCount() < 2) continue;
    ++animated;
    ExpectFramesRoundTrip(doc);
    const auto before = ShownDocument(doc);
    const auto browserBefore = BrowserTimeline(CompositeFrames(CompositeInputFromDocument(doc)));
    for (const Preset& p : kPresets) {
      SCOPED_TRACE(QString(QFileInfo(path).fileName() + " " + p.name).toStdString());
      const QString out = tmp.filePath(QStringLiteral("out.gif"));
      ASSERT_TRUE(
          optimize::OptimizeToFile(doc, p.presets, out, document::PersonalCommentFrom(base::Settings()), p.options));
      const auto written = optimize::LoadCompositeInput(out);
      ASSERT_TRUE(written) << written.error().toStdString();
      const auto after = optimize::MergeTimeline(optimize::CompositeFrames(*written));
      if (!p.lossless) {
        ASSERT_FALSE(after.empty());
        ExpectSameTimeline(before, after);
        EXPECT_GE(optimize::MeanPsnr(optimize::CompositeInputFromDocument(doc), *written, BackgroundColor(doc)),
                  p.floorDb);
        // As a browser plays them, where no image is shown for no time.
        if (p.options.lossy > 0)
          ExpectTransparencyKept(browserBefore, BrowserTimeline(CompositeFrames(*written)),
                                 p.presets.globalPalette ? -1 : optimize::LossyBound(p.options.lossy));
        continue;
      }
      ExpectSameImages(before, after);
      // quillet-cli's rules also keep the timing of a browser, which shows short delays longer.
      if (p.options.sizeDriven) ExpectSameImages(browserBefore, BrowserTimeline(CompositeFrames(*written)));
    }
    // A file whose colours fit the palette comes out the same with --dither as without.
    const QString plain = tmp.filePath(QStringLiteral("plain.gif")),
                  dithered = tmp.filePath(QStringLiteral("dither.gif"));
    for (const optimize::OptimizationPresets& p :
         {optimize::OptimizationPresets{1, 256, 0, 1, 1, 0}, optimize::OptimizationPresets{1, 256, 1, 1, 1, 0}})
      ASSERT_TRUE(optimize::OptimizeToFile(doc, p, p.dither ? dithered : plain,
                                           document::PersonalCommentFrom(base::Settings()),
                                           optimize::OptimizerOptions::Smallest()));
    const auto withoutDither = ShownFile(plain);
    if (SameImages(before, withoutDither)) {
      ++fitting;
      SCOPED_TRACE(QFileInfo(path).fileName().toStdString() + " fits 256 colours");
      ExpectSameImages(before, ShownFile(dithered));
    }
  }
  EXPECT_GT(animated, 0);
  EXPECT_GT(fitting, 0);
}

// A document whose frames are held packed (quillet-cli's way with large files) is optimised
// to the same bytes as one holding them whole, in the editor's and quillet-cli's rules,
// lossless and through the global palette; the written file read packed composites the same.
// quillet-cli's rules also write the same bytes with each frame's candidates made side by
// side on several threads.
TEST(OptimizerCorpus, PackedDocumentsAndTrialThreadsWriteTheSameBytes) {
  const QStringList files = testsupport::CorpusFiles("real");
  if (files.isEmpty()) GTEST_SKIP() << "no corpus files (QUILLET_CORPUS unset)";
  base::ResetSettingsToDefaults();
  const Preset* presets[] = {&kPresets[0], &kPresets[5], &kPresets[6], &kPresets[7]};
  int animated = 0;
  for (const QString& path : files) {
    CAGDoc whole, packed;
    packed.SetPackedFrames(0);
    if (!testsupport::Shown(whole.OnOpenDocument(path)) || whole.GetFrameCount() < 2) continue;
    ASSERT_TRUE(testsupport::Shown(packed.OnOpenDocument(path)));
    ASSERT_TRUE(packed.GetFrame(0)->IsPacked());
    ++animated;
    for (const Preset* p : presets) {
      SCOPED_TRACE(QString(QFileInfo(path).fileName() + " " + p->name).toStdString());
      QByteArray a, b;
      ASSERT_TRUE(optimize::OptimizeToMemory(whole, p->presets, document::PersonalCommentFrom(base::Settings()), a,
                                             p->options));
      ASSERT_TRUE(optimize::OptimizeToMemory(packed, p->presets, document::PersonalCommentFrom(base::Settings()), b,
                                             p->options));
      EXPECT_TRUE(a == b);
      if (p->options.sizeDriven) {
        optimize::OptimizerOptions threaded = p->options;
        threaded.trialThreads = 4;
        QByteArray c;
        ASSERT_TRUE(optimize::OptimizeToMemory(whole, p->presets, document::PersonalCommentFrom(base::Settings()), c,
                                               threaded));
        EXPECT_TRUE(a == c) << "with trial threads";
      }
      const auto plain = optimize::LoadCompositeInputFromBytes(a);
      const auto unpacked = optimize::LoadCompositeInputFromBytes(a, true);
      ASSERT_TRUE(plain && unpacked);
      EXPECT_TRUE(SameImages(CompositeFrames(*plain), CompositeFrames(*unpacked)));
      EXPECT_EQ(optimize::MeanPsnr(CompositeInputFromDocument(whole), *plain, BackgroundColor(whole)),
                optimize::MeanPsnr(CompositeInputFromDocument(packed), *unpacked, BackgroundColor(whole)));
    }
  }
  EXPECT_GT(animated, 0);
}
