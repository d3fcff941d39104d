// The composition of what the preview shows, against giflib's reading of the same file.
#include "quillet/preview/preview_compose.h"
#include "quillet/preview/preview_file.h"
#include "quillet/preview/preview_screen.h"
#include "tests/preview/preview_support.h"
#include "tests/support/scripted_modal.h"

#include <QTemporaryDir>

namespace {

using previewtest::AnimationSpec;

// The composed buffer as an image of r's size.
QImage Compose(void (*compose)(const CPreviewFile&, int, const QRect&, uint8_t*), const CPreviewFile& file, int k,
               const QRect& r) {
  std::vector<uint8_t> rgb(size_t(r.width() * r.height() * 3), 0);
  compose(file, k, r, rgb.data());
  QImage image(rgb.data(), r.width(), r.height(), r.width() * 3, QImage::Format_RGB888);
  return image.convertToFormat(QImage::Format_RGB32);
}

class PreviewComposition : public ::testing::TestWithParam<AnimationSpec> {
 protected:
  QTemporaryDir m_dir;
  testsupport::ScriptedModal m_modal;
};

TEST_P(PreviewComposition, EveryFrameAndDisposalAreaMatchesAViewer) {
  const AnimationSpec& spec = GetParam();
  const QString path = m_dir.filePath(QStringLiteral("a.gif"));
  previewtest::WriteAnimation(spec, path);
  const previewtest::Composed expected = previewtest::ComposeWithGiflib(path);
  CPreviewFile file;
  ASSERT_TRUE(file.Load(path).ok);
  ASSERT_EQ(file.FrameCount(), int(expected.shown.size()));
  const QRect screen(QPoint(0, 0), spec.screen);
  CPreviewScreen shown(file);
  for (int pass = 0; pass < 2; ++pass) {  // every pass starts afresh
    for (int k = 0; k < file.FrameCount(); ++k) {
      SCOPED_TRACE(k);
      QRect changed;
      ASSERT_TRUE(shown.Show(k, &changed));
      EXPECT_EQ(shown.Image().convertToFormat(QImage::Format_RGB32), expected.shown[size_t(k)]);
      EXPECT_TRUE(changed.contains(file.Frame(k).GetFrameRect() & screen));
      if (k == 0) continue;
      // The disposal area alone, composed from the file.
      const CGifNode& previous = file.Frame(k - 1);
      if (previous.GetDisposal() < 2) continue;
      const QRect area = previous.GetFrameRect() & screen;
      EXPECT_EQ(Compose(preview::ComposeDisposal, file, k, area), expected.before[size_t(k)].copy(area));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PreviewComposition, ::testing::ValuesIn(previewtest::Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewComposition, SubtractRectRemovesOnlyWhatLeavesARectangle) {
  const QRect w(0, 0, 10, 10);
  const struct {
    QRect cut, left;
  } cases[] = {
      {{0, 0, 10, 10}, {}},            // covered
      {{-5, -5, 20, 20}, {}},          // covered with room
      {{0, 0, 10, 4}, {0, 4, 10, 6}},  // the top band
      {{0, 6, 10, 4}, {0, 0, 10, 6}},  // the bottom band
      {{0, 0, 3, 10}, {3, 0, 7, 10}},  // the left band
      {{7, 0, 3, 10}, {0, 0, 7, 10}},  // the right band
      {{2, 2, 4, 4}, w},               // a hole: no rectangle left
      {{0, 0, 5, 5}, w},               // a corner
      {{20, 20, 3, 3}, w},             // apart
  };
  for (const auto& c : cases) EXPECT_EQ(preview::SubtractRect(w, c.cut), c.left) << c.cut.x() << "," << c.cut.y();
}

}  // namespace
