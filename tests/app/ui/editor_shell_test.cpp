/*
 * Checks the editor window before a document is loaded: its layout, its resizing, its options and
 * help boxes, and its exit. The tests share the process-wide settings, so each one resets them
 * before it creates its own dialog. Commands are sent with Notify and a control id instead of real
 * clicks. Where a command opens a modal box, the answer must be queued in ScriptedModal first,
 * because Notify does not return until the box is closed.
 */
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/base/settings.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "quillet/resources/templates.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>

using namespace quillet;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

TEST(EditorShell, ControlsSitAtTheirTemplateRectanglesWithToolTips) {
  base::ResetSettingsToDefaults();
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  EXPECT_EQ(dialog.windowTitle(), "Quillet");
  // Template units turn into pixels by 6/4 across and 13/8 down, in integer arithmetic: 348 gives
  // 522, and 302 gives 490 because the .75 is dropped.
  EXPECT_EQ(dialog.size(), QSize(348 * 6 / 4, 302 * 13 / 8));
  for (const dialogs::ControlTemplate& c : templates::MainEditor().controls) {
    QWidget* w = dialog.GetDlgItem(c.id);
    ASSERT_NE(w, nullptr) << c.id;
    // Position and size are scaled and cut separately, so a right edge can differ from scaling x +
    // cx in one go: 1 and 1 give 1 + 1 = 2, while 2 * 6 / 4 is 3.
    QRect expected(c.x * 6 / 4, c.y * 13 / 8, c.cx * 6 / 4, c.cy * 13 / 8);
    if (c.kind == dialogs::ControlKind::DropList) expected.setHeight(w->height());  // one line shown
    using K = dialogs::ControlKind;
    if (c.kind == K::Label || c.kind == K::CheckBox || c.kind == K::AutoRadio || c.kind == K::PushButton) {
      // A text wider than its rectangle in this font widens the control sideways, on its row.
      EXPECT_TRUE(w->geometry().contains(expected)) << c.id;
      EXPECT_EQ(w->y(), expected.y()) << c.id;
      EXPECT_EQ(w->height(), expected.height()) << c.id;
    } else {
      EXPECT_EQ(w->geometry(), expected) << c.id;
    }
  }
  // The palette window's client area is the one its layout figures assume, inside a 2-pixel edge.
  EXPECT_EQ(dialog.GetDlgItem(IDC_PALETTE)->size() - QSize(4, 4), QSize(306, 121));
  const std::pair<int, const char*> tips[] = {{ID_OPEN, "Open an existing GIF file"},
                                              {ID_TOOL_SELECT_FILL, "Select & Fill Tool"},
                                              {ID_APPLY_TRANSPARENT_TO_ALL, "Apply transparent index to all images"},
                                              {IDC_PALETTE, "Palette Window"},
                                              {IDC_PALETTE_TYPE, "Palette Type"},
                                              {IDC_SIMILARITY, "Similarity"}};
  for (const auto& [id, text] : tips) EXPECT_EQ(dialog.GetDlgItem(id)->toolTip(), text) << id;
  // Nothing to act on without a document; the similarity controls wait for their tools.
  for (int id : {ID_OPTIMIZE, ID_SAVE_AS, ID_PREVIEW, ID_FILE_PROPERTIES, ID_UNDO, ID_REDO})
    EXPECT_FALSE(dialog.IsItemEnabled(id)) << id;
  // isHidden tests the control's own hidden state, so the result does not depend on the dialog
  // being on screen.
  EXPECT_TRUE(dialog.GetDlgItem(IDC_SIMILARITY)->isHidden());
}

TEST(EditorShell, ResizingMovesTheCommandsAndGrowsThePictureButNeverShrinksBelowStart) {
  base::ResetSettingsToDefaults();
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  // Id 2 is the exit command, which the last test uses to end the dialog.
  const QPoint exitPos = dialog.GetDlgItem(2)->pos();
  const QPoint palettePos = dialog.GetDlgItem(IDC_PALETTE)->pos();
  const QSize pictureSize = dialog.GetDlgItem(IDC_IMAGE)->size();
  const QPoint openPos = dialog.GetDlgItem(ID_OPEN)->pos();
  // Different amounts across and down show which direction each control follows: exit moves only
  // right, the palette only down, the picture grows both ways and Open stays put.
  dialog.resize(dialog.size() + QSize(100, 60));
  EXPECT_EQ(dialog.GetDlgItem(2)->pos(), exitPos + QPoint(100, 0));
  EXPECT_EQ(dialog.GetDlgItem(IDC_PALETTE)->pos(), palettePos + QPoint(0, 60));
  EXPECT_EQ(dialog.GetDlgItem(IDC_IMAGE)->size(), pictureSize + QSize(100, 60));
  EXPECT_EQ(dialog.GetDlgItem(ID_OPEN)->pos(), openPos);
  EXPECT_EQ(dialog.minimumSize(), dialog.MinimumTrackSize());
  // Qt holds a resize request to the minimum size, so asking for 50 pixels less must not make the
  // window narrower than that.
  dialog.resize(dialog.MinimumTrackSize() - QSize(50, 50));
  EXPECT_GE(dialog.width(), dialog.MinimumTrackSize().width());
}

TEST(EditorShell, OptionsStoresTheConfirmationOnOkOnly) {
  base::ResetSettingsToDefaults();
  // The option has to start switched on, or clearing its box would leave no change to detect.
  ASSERT_TRUE(base::Settings().ConfirmPaletteOperations());
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  // The modal Options dialog is driven through the scripted seam.
  testsupport::ScriptedModal modal;
  // This only queues the script, which runs once the Options command opens the dialog, so each
  // call comes before its Notify. Both runs clear the box and differ only in the button that
  // closes the dialog.
  auto answer = [&modal](bool ok) {
    modal.ExpectDialog([ok](QWidget& w) {
      // A cast to a reference throws if another kind of widget came up, so the script cannot go on
      // with the wrong window.
      auto& options = dynamic_cast<dialogs::CDialogBase&>(w);
      ASSERT_EQ(options.Template().id, IDD_OPTIONS);
      options.CheckItem(IDC_CONFIRM_PALETTE_OPERATIONS, false);
      options.Notify(ok ? win::IDOK : win::IDCANCEL, win::BN_CLICKED);
    });
  };
  answer(false);
  dialog.Notify(ID_OPTIONS, win::BN_CLICKED);
  EXPECT_TRUE(base::Settings().ConfirmPaletteOperations());
  answer(true);
  dialog.Notify(ID_OPTIONS, win::BN_CLICKED);
  EXPECT_FALSE(base::Settings().ConfirmPaletteOperations());
}

TEST(EditorShell, HelpWithoutAHelpPageSaysSo) {
  base::ResetSettingsToDefaults();
  // Set after the reset, which would otherwise put the default path back.
  base::Settings().helpFilePath = "/nonexistent/Quillet.hlp";
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK, "No help is installed");
  dialog.Notify(9, win::BN_CLICKED);
}

TEST(EditorShell, ExitEndsTheDialog) {
  base::ResetSettingsToDefaults();
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.isVisible());
  dialog.Notify(2, win::BN_CLICKED);
  EXPECT_FALSE(dialog.isVisible());
  // Leaving by the exit command counts as a cancel, and the result can still be read because the
  // dialog object outlives its window.
  EXPECT_EQ(dialog.result(), win::IDCANCEL);
}

}  // namespace
