// The palette window's usage through the main window: the tool tip's counts, the marks of
// unused and duplicate entries, and Select Unused followed by Delete with remap, which must
// leave every frame as a viewer composes it.
#include "quillet/optimize/composite.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_palette_fixture.h"
#include "tests/app/ui/editor_window_test.h"
#include "tests/support/shown.h"

#include <QImage>

using namespace palette_test;
using namespace quillet;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// Global palette [black, red, green, blue, red again, white, yellow, grey]: frames A and B
// use 0..3 (B with 3 transparent, restored to the background, at an offset), frame C uses 0
// and 5. Entries 4, 6 and 7 are unused; 4 repeats 1.
bool WriteUsageFixture(const QString& path) {
  CAGDoc doc;
  const platform::PALETTEENTRY global[8] = {{0, 0, 0, 0},   {255, 0, 0, 0},     {0, 255, 0, 0},   {0, 0, 255, 0},
                                            {255, 0, 0, 0}, {255, 255, 255, 0}, {255, 255, 0, 0}, {128, 128, 128, 0}};
  if (!doc.AddHeader(kWidth, kHeight, 8, 0, global)) return false;
  std::vector<uint8_t> a(size_t(kWidth * kHeight)), b(size_t(4 * 3)), c(size_t(kWidth * kHeight));
  for (size_t i = 0; i < a.size(); ++i) a[i] = uint8_t(i % 3);
  for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(1 + i % 3);
  for (size_t i = 0; i < c.size(); ++i) c[i] = i % 2 ? 5 : 0;
  return doc.AddImage(
             {.width = kWidth, .height = kHeight, .pixels = a, .delay = 10, .disposal = 1, .nameOrPath = "A"}) &&
         doc.AddImage({.width = 4,
                       .height = 3,
                       .pixels = b,
                       .left = 2,
                       .top = 1,
                       .transparent = 3,
                       .delay = 10,
                       .disposal = 2,
                       .nameOrPath = "B"}) &&
         doc.AddImage(
             {.width = kWidth, .height = kHeight, .pixels = c, .delay = 10, .disposal = 1, .nameOrPath = "C"}) &&
         [&] {
           doc.SetQuietSave(true);
           return testsupport::Shown(doc.OnSaveDocument(path, document::SaveOptionsFrom(base::Settings())));
         }();
}

class EditorPaletteUsageTest : public EditorWindowTest {
 protected:
  bool WriteFixture(const QString& path) override { return WriteUsageFixture(path); }
  std::vector<optimize::ShownImage> Shown() const {
    return optimize::CompositeFrames(optimize::CompositeInputFromDocument(*m_dialog.Document()));
  }
  // Keys go to the active window, as a user's do.
  void Key(int key, Qt::KeyboardModifiers modifiers) {
    m_dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
    QTest::keyClick(&m_dialog, Qt::Key(key), modifiers);
  }
  std::vector<int> Selected() const {
    std::vector<int> out(size_t(m_dialog.PaletteWindow()->GetSelCount()));
    out.resize(size_t(m_dialog.PaletteWindow()->GetSelItems(int(out.size()), out.data())));
    return out;
  }
};

TEST_F(EditorPaletteUsageTest, ToolTipCountsThePixelsOfTheFrameAndItsPalette) {
  CPaletteWnd* w = m_dialog.PaletteWindow();
  // Frame A: 48 pixels, 16 of each of 0..2; B adds 4 of each of 1..3; C 24 each of 0 and 5.
  const struct {
    int index;
    QStringList parts;
  } cases[] = {
      {1, {"Index 1: #ff0000 (255, 0, 0)", "Pixels: 16 in this frame, 20 on this palette (frames using it: 3)"}},
      {0, {"Pixels: 16 in this frame, 40 on this palette (frames using it: 3)"}},
      {3, {"Pixels: 0 in this frame, 4 on this palette (frames using it: 3)"}},
      {4, {"Index 4: #ff0000", "Pixels: 0 in this frame, 0 on", "Not used by any frame", "The same color as index 1"}},
      {7, {"Not used by any frame"}},
  };
  for (const auto& c : cases) {
    const QString tip = w->TipText(c.index);
    for (const QString& part : c.parts) EXPECT_TRUE(tip.contains(part)) << tip.toStdString();
  }
  EXPECT_FALSE(w->TipText(1).contains("Not used"));
  EXPECT_FALSE(w->TipText(1).contains("same color"));

  // A pixel edit reaches the counts once the image window reports its undo step.
  m_dialog.CurrentFrame()->GetPixels()[0] = 7;
  m_dialog.Notify(IDC_IMAGE, QN_UNDO_CHANGED);
  EXPECT_TRUE(w->TipText(7).contains("Pixels: 1 in this frame, 1 on this palette (frames using it: 3)"))
      << w->TipText(7).toStdString();
  EXPECT_TRUE(w->TipText(0).contains("Pixels: 15 in this frame, 39 on")) << w->TipText(0).toStdString();
}

TEST_F(EditorPaletteUsageTest, MarksShowOnUnusedAndDuplicateEntriesOnly) {
  CPaletteWnd* w = m_dialog.PaletteWindow();
  const QImage plain = w->grab().toImage();
  Key(Qt::Key_M, Qt::ControlModifier);
  ASSERT_TRUE(w->MarksShown());
  const QImage marked = w->grab().toImage();
  auto cellDiffers = [&](int index) {
    const QRect cell = w->GetCellRect(index).translated(CPaletteWnd::kClientEdge, CPaletteWnd::kClientEdge);
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x)
        if (plain.pixel(x, y) != marked.pixel(x, y)) return true;
    return false;
  };
  for (int index : {4, 6, 7}) EXPECT_TRUE(cellDiffers(index)) << index;
  for (int index : {0, 1, 2, 3, 5}) EXPECT_FALSE(cellDiffers(index)) << index;
  m_dialog.Notify(ID_PALETTE_MARK_UNUSED, win::BN_CLICKED);
  EXPECT_FALSE(w->MarksShown());
}

TEST_F(EditorPaletteUsageTest, SelectUnusedThenDeleteWithRemapKeepsWhatAViewerSees) {
  const auto before = Shown();
  ASSERT_EQ(before.size(), 3u);
  Key(Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(Selected(), (std::vector<int>{4, 6, 7}));
  ASSERT_TRUE(m_dialog.GetDlgItem(ID_PALETTE_DELETE_COLOR)->isEnabled());
  {
    testsupport::ScriptedModal modal;
    ExpectConfirmation(modal);
    modal.ExpectMessage(win::IDYES, "The colors of the Global Palette have been changed.");
    Press(m_dialog, ID_PALETTE_DELETE_COLOR);
  }
  EXPECT_EQ(m_dialog.WorkingPaletteCount(), 5);
  const auto after = Shown();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i].pixels, before[i].pixels) << "frame " << i;
  // Nothing unused is left, and the saved file shows the same.
  m_dialog.Notify(ID_PALETTE_SELECT_UNUSED, win::BN_CLICKED);
  EXPECT_TRUE(Selected().empty());
  SaveAsAndCompare(m_dialog, m_dir.filePath("pruned.gif"));
}

}  // namespace
