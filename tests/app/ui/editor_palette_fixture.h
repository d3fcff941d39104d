#pragma once
// Palette command tests through the main window: a 4-colour global palette [black, red, green,
// blue] shared by frames A (pixel i = i % 4) and B (pixel i = (i + 1) % 4, transparent index 3),
// and a frame C with a local palette of its own. Helpers press the real buttons, click palette
// cells and compare what the editor shows with what a saved file holds.
#include "libs/dialogs/ui/dialog_base.h"
#include "libs/imaging/cpalette.h"
#include "libs/platform/win_types.h"
#include "quillet/app/ui/editor_dlg.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/save_options.h"
#include "quillet/palette/ui/palette_wnd.h"
#include "quillet/resources/palette_templates.h"
#include "quillet/resources/quillet_ids.h"
#include "tests/support/scripted_modal.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <vector>

namespace palette_test {

constexpr int kWidth = 8, kHeight = 6;
using Color = std::array<int, 3>;

inline bool WritePaletteFixture(const QString& path) {
  CAGDoc doc;
  platform::PALETTEENTRY global[4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
  if (!doc.AddHeader(kWidth, kHeight, 4, 0, global)) return false;
  for (int n = 0; n < 3; ++n) {
    std::vector<uint8_t> pixels(size_t(kWidth * kHeight));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i + (n == 1 ? 1 : 0)) % 4);
    if (!doc.AddImage({.width = kWidth,
                       .height = kHeight,
                       .pixels = pixels,
                       .transparent = n == 1 ? 3 : -1,
                       .delay = 10,
                       .disposal = 1,
                       .nameOrPath = QStringLiteral("frame %1").arg(n)}))
      return false;
  }
  platform::PALETTEENTRY local[4] = {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}, {100, 110, 120, 0}};
  if (!doc.GetFrame(2)->SetLocalPalette(4, local)) return false;
  doc.SetQuietSave(true);
  return testsupport::Shown(doc.OnSaveDocument(path, document::SaveOptionsFrom(base::Settings())));
}

// Presses a control of the main window with the mouse, as a user does.
inline void Press(CEditorDlg& dialog, int id) {
  QWidget* w = dialog.GetDlgItem(id);
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->isEnabled()) << "control " << id << " is disabled";
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// Selects exactly these entries: a plain click on the first, Ctrl+click on the others.
inline void SelectEntries(CEditorDlg& dialog, const std::vector<int>& entries) {
  CPaletteWnd* w = dialog.PaletteWindow();
  w->SetCurSel(-1);
  bool first = true;
  for (int index : entries) {
    const QPoint at = w->GetCellRect(index).center() + QPoint(CPaletteWnd::kClientEdge, CPaletteWnd::kClientEdge);
    QTest::mouseClick(w, Qt::LeftButton, first ? Qt::NoModifier : Qt::ControlModifier, at);
    first = false;
  }
}

// The next program dialog must be template `templateId`; `work` drives its controls and ends it.
inline void ExpectTemplateDialog(testsupport::ScriptedModal& modal, int templateId,
                                 std::function<void(dialogs::CDialogBase&)> work) {
  modal.ExpectDialog([templateId, work](QWidget& w) {
    auto& dialog = dynamic_cast<dialogs::CDialogBase&>(w);
    ASSERT_EQ(dialog.Template().id, templateId);
    work(dialog);
  });
}

// The confirmation box, answered OK with its check box left on.
inline void ExpectConfirmation(testsupport::ScriptedModal& modal) {
  ExpectTemplateDialog(modal, quillet::IDD_CONFIRM_PALETTE, [](dialogs::CDialogBase& d) {
    EXPECT_TRUE(d.IsItemChecked(quillet::IDC_SHOW_CONFIRMATION));
    d.Notify(win::IDOK, win::BN_CLICKED);
  });
}

inline std::vector<Color> WorkingColors(const CEditorDlg& dialog) {
  std::vector<Color> out;
  for (int i = 0; i < dialog.WorkingPaletteCount(); ++i) {
    const platform::PALETTEENTRY& e = dialog.WorkingPalette().Entries()[size_t(i)];
    out.push_back({e.peRed, e.peGreen, e.peBlue});
  }
  return out;
}

// What a frame looks like: the colour of every pixel through the palette it uses (-1 for an
// index outside it), and its transparent index.
struct FrameLook {
  std::vector<Color> pixels;
  int transparent = -1;
  bool operator==(const FrameLook&) const = default;
};

inline FrameLook LookOf(const CAGDoc& doc, int frame) {
  FrameLook look;
  const CGifNode* node = doc.GetFrame(frame);
  const document::PaletteBlock* local = node->GetLocalPalette();
  const document::PaletteBlock* block = local ? local : doc.GetHeader()->GetPalette();
  const int count = local ? local->count : doc.GetHeader()->ColorCount();
  int width = 0, height = 0;
  node->GetSize(width, height);
  const uint8_t* p = const_cast<CGifNode*>(node)->GetPixels();
  for (int i = 0; i < width * height; ++i) {
    const platform::PALETTEENTRY& e = block->entries[p[i]];
    look.pixels.push_back(p[i] < count ? Color{e.peRed, e.peGreen, e.peBlue} : Color{-1, -1, -1});
  }
  look.transparent = node->GetTransparentIndex();
  return look;
}

// Save As through the window, reopen, and require every frame to look as the editor showed it.
inline void SaveAsAndCompare(CEditorDlg& dialog, const QString& path) {
  std::vector<FrameLook> shown;
  for (int f = 0; f < dialog.Document()->GetFrameCount(); ++f) shown.push_back(LookOf(*dialog.Document(), f));
  {
    testsupport::ScriptedModal modal;
    modal.ExpectFile(path, true);
    dialog.Notify(quillet::ID_SAVE_AS, win::BN_CLICKED);
  }
  CAGDoc reopened;
  ASSERT_TRUE(testsupport::Shown(reopened.OnOpenDocument(path)));
  ASSERT_EQ(reopened.GetFrameCount(), int(shown.size()));
  for (int f = 0; f < reopened.GetFrameCount(); ++f)
    EXPECT_TRUE(LookOf(reopened, f) == shown[size_t(f)]) << "frame " << f;
}

}  // namespace palette_test
