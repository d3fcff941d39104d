// Delete, Add, Sort by and Gradient, each with remap, on every real corpus file whose first
// frame uses the global palette; no pixel of any frame changes between transparent and opaque
// (real files have duplicate colours), and the saved result must decode (giflib) to pixels
// that index existing entries and to the colours the editor showed (skipped without
// QUILLET_CORPUS).
#include "libs/dialogs/modal.h"
#include "quillet/base/settings.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_palette_fixture.h"
#include "tests/app/ui/editor_window_test.h"
#include "tests/support/corpus.h"

#include <gif_lib.h>

#include <QFileInfo>
#include <QTemporaryDir>

using namespace palette_test;
using namespace quillet;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// Yes to every question, OK to every box and dialog, two more entries in Add, and `savePath`
// in the save dialog.
class YesModal : public StandInModal {
 public:
  int MessageBox(QWidget*, const QString& text, const QString&, unsigned style) override {
    if ((style & win::MB_TYPEMASK) != win::MB_YESNO) ADD_FAILURE() << "unexpected box: " << text.toStdString();
    return win::IDYES;
  }
  std::optional<dialogs::FileDialogResult> FileDialog(const dialogs::FileDialogRequest&) override {
    return dialogs::FileDialogResult{savePath, false};
  }
  std::optional<int> RunDialog(QWidget& w) override {
    auto& d = dynamic_cast<dialogs::CDialogBase&>(w);
    if (d.Template().id == IDD_ADD_COLORS) d.SetItemText(IDC_ADD_COUNT, "2");
    d.Notify(win::IDOK, win::BN_CLICKED);
    return d.result();
  }
  QString savePath;
};

// Every frame of the decoded file against what the editor's document showed.
void ExpectDecodedAsShown(const QString& path, const CAGDoc& doc, const std::string& name) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.toLocal8Bit().constData(), &error);
  ASSERT_NE(gif, nullptr) << name;
  ASSERT_EQ(DGifSlurp(gif), GIF_OK) << name;
  ASSERT_EQ(gif->ImageCount, doc.GetFrameCount()) << name;
  for (int f = 0; f < gif->ImageCount; ++f) {
    const SavedImage& image = gif->SavedImages[f];
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    ASSERT_NE(map, nullptr) << name;
    const FrameLook shown = LookOf(doc, f);
    const int pixels = image.ImageDesc.Width * image.ImageDesc.Height;
    ASSERT_EQ(size_t(pixels), shown.pixels.size()) << name << " frame " << f;
    const bool onGlobal = doc.GetFrame(f)->GetLocalPalette() == nullptr;
    for (int i = 0; i < pixels; ++i) {
      const int p = image.RasterBits[i];
      if (onGlobal) {
        ASSERT_LT(p, map->ColorCount) << name << " frame " << f << " pixel " << i;
      }
      if (shown.pixels[size_t(i)][0] < 0) continue;  // an index the editor showed no colour for
      const GifColorType& c = map->Colors[p];
      ASSERT_EQ((Color{c.Red, c.Green, c.Blue}), shown.pixels[size_t(i)]) << name << " frame " << f << " pixel " << i;
    }
  }
  DGifCloseFile(gif, &error);
}

// Which pixels of every frame are transparent.
std::vector<std::vector<bool>> TransparentMasks(const CAGDoc& doc) {
  std::vector<std::vector<bool>> masks;
  for (int f = 0; f < doc.GetFrameCount(); ++f) {
    CGifNode* node = const_cast<CAGDoc&>(doc).GetFrame(f);
    int width = 0, height = 0;
    node->GetSize(width, height);
    std::vector<bool> mask;
    for (int i = 0; i < width * height; ++i) mask.push_back(node->GetPixels()[i] == node->GetTransparentIndex());
    masks.push_back(std::move(mask));
  }
  return masks;
}

TEST(EditorPaletteCorpus, CommandsWithRemapSaveWhatTheEditorShows) {
  if (qEnvironmentVariable("QUILLET_CORPUS").isEmpty()) GTEST_SKIP() << "QUILLET_CORPUS is not set";
  QTemporaryDir dir;
  UseFreshEditorSettings(dir.path());
  base::Settings().SetConfirmPaletteOperations(false);
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  int tried = 0;
  for (const QString& path : testsupport::CorpusFiles("real")) {
    const QString name = QFileInfo(path).fileName();
    YesModal modal;
    if (!dialog.ShowFile(path) || !dialog.CurrentFrame() || dialog.CurrentFrame()->GetLocalPalette()) continue;
    ++tried;
    const std::vector<std::vector<bool>> masks = TransparentMasks(*dialog.Document());
    if (dialog.WorkingPaletteCount() > 3) {
      SelectEntries(dialog, {1, 2});
      Press(dialog, ID_PALETTE_DELETE_COLOR);
    }
    if (dialog.WorkingPaletteCount() < 256) Press(dialog, ID_PALETTE_ADD_COLOR);
    std::vector<int> all(size_t(dialog.WorkingPaletteCount()));
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    SelectEntries(dialog, all);
    Press(dialog, ID_PALETTE_SORT);
    SelectEntries(dialog, std::vector<int>(all.begin(), all.begin() + std::min<size_t>(all.size(), 8)));
    Press(dialog, ID_PALETTE_GRADIENT);
    EXPECT_TRUE(TransparentMasks(*dialog.Document()) == masks) << name.toStdString();
    modal.savePath = dir.filePath("out.gif");
    dialog.Notify(ID_SAVE_AS, win::BN_CLICKED);
    ExpectDecodedAsShown(modal.savePath, *dialog.Document(), name.toStdString());
    QFile::remove(modal.savePath);
  }
  EXPECT_GT(tried, 0);
  DropEditorSettings();
}

}  // namespace
