/*
 * Drives the editor window from opening a file to closing it, and compares what its controls show
 * with what the document holds. The fixture has three frames: the first two use the global palette
 * and the third has a local one, so stepping through them crosses both kinds. Commands go through
 * Notify with a control id and have taken effect when it returns, so results are read straight
 * afterwards. Answers to modal boxes therefore have to be queued in a ScriptedModal before the
 * command that opens them.
 */
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "libs/settings/settings_store.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/palette/ui/index_swatch.h"
#include "quillet/palette/ui/palette_wnd.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_window_test.h"
#include "tests/support/scripted_modal.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace quillet;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// Each test makes its own window; the first frame's name is long enough to be cut in the list.
class EditorTest : public EditorFileTest {
 protected:
  bool WriteFixture(const QString& path) override { return WriteEditorFixture(path, QString(40, QLatin1Char('n'))); }

  // Opens the fixture through the Open command, as a user does.
  void OpenThroughCommand(CEditorDlg& dialog) {
    // The answer is queued first because Notify runs the file box to its end. The request is then
    // inspected afterwards, while the modal that recorded it still exists.
    testsupport::ScriptedModal modal;
    modal.ExpectFile(m_file);
    dialog.Notify(ID_OPEN, win::BN_CLICKED);
    const dialogs::FileDialogRequest& asked = modal.LastFileRequest();
    EXPECT_FALSE(asked.save);
    EXPECT_EQ(asked.filter, "GIF File (*.gif)|*.gif|All Files (*.*)|*.*|");
    EXPECT_EQ(asked.defaultExtension, "gif");
    EXPECT_TRUE(asked.flags & win::OFN_FILEMUSTEXIST);
    EXPECT_EQ(base::Settings().openDir, m_dir.path());  // the folder chosen in is remembered
  }

  // Clicks frame point (x, y) of the picture with the given button.
  static void ClickPixel(CEditorDlg& dialog, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    CImageEditWnd* image = dialog.ImageWindow();
    // The result is used as a position in the viewport, where the mouse events are sent. It is the
    // pixel's top left corner, and half the zoom moves the click to the middle: at a zoom of 5
    // that adds 2, at 1 it adds nothing.
    const ZPoint window = image->ImageToScreen(ZPoint{x, y});
    const QPoint at(window.x + image->Zoom() / 2, window.y + image->Zoom() / 2);
    // Press and release at the same point make a stroke that touches a single pixel.
    QTest::mousePress(image->viewport(), button, Qt::NoModifier, at);
    QTest::mouseRelease(image->viewport(), button, Qt::NoModifier, at);
  }
};

TEST_F(EditorTest, DrawOnSecondFrameUndoRedoSaveAsAndReopen) {
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  OpenThroughCommand(dialog);
  ASSERT_NE(dialog.Document(), nullptr);
  ASSERT_EQ(dialog.FrameList()->count(), 3);
  EXPECT_EQ(dialog.GetItemText(IDC_FILE_NAME), m_file);
  EXPECT_EQ(dialog.windowTitle(), "Quillet - (1X)");

  dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);  // Next: frame 2, all index 1
  ASSERT_EQ(dialog.FrameList()->currentIndex(), 1);
  CGifNode* frame = dialog.CurrentFrame();
  // Starting from actual size makes the four zoom steps independent of the zoom the file was
  // opened with.
  dialog.ImageWindow()->ActualSize();
  for (int i = 0; i < 4; ++i) dialog.ImageWindow()->ZoomIn();  // big pixels, easy to hit
  ClickPixel(dialog, 3, 2);                                    // pen, foreground index 0
  // Pixels are stored row by row, eight to a row, so point (3, 2) is entry 2 * 8 + 3 = 19.
  EXPECT_EQ(frame->GetPixels()[2 * 8 + 3], 0);
  EXPECT_TRUE(dialog.IsItemEnabled(ID_UNDO));
  EXPECT_TRUE(dialog.Document()->IsModified());

  dialog.Notify(ID_UNDO, win::BN_CLICKED);  // Undo
  EXPECT_EQ(frame->GetPixels()[2 * 8 + 3], 1);
  EXPECT_TRUE(dialog.IsItemEnabled(ID_REDO));
  dialog.Notify(ID_REDO, win::BN_CLICKED);  // Redo
  EXPECT_EQ(frame->GetPixels()[2 * 8 + 3], 0);

  const QString saved = m_dir.filePath("saved.gif");
  {
    // The modal lives only for this block, so its script covers the save and nothing after it.
    testsupport::ScriptedModal modal;
    modal.ExpectFile(saved, true);
    // Id 10 asks for a file to save to, which is what the true in the queued answer stands for.
    dialog.Notify(10, win::BN_CLICKED);
  }
  EXPECT_EQ(dialog.GetItemText(IDC_FILE_NAME), saved);
  // A second document reads the file from disk, so the checks do not rely on the editor's memory.
  // Entry 19 must hold the drawn 0, and its neighbour 20 must still hold 1, which shows that one
  // pixel was changed and no more.
  CAGDoc reopened;
  ASSERT_TRUE(testsupport::Shown(reopened.OnOpenDocument(saved)));
  ASSERT_EQ(reopened.GetFrameCount(), 3);
  EXPECT_EQ(reopened.GetFrame(1)->GetPixels()[2 * 8 + 3], 0);
  EXPECT_EQ(reopened.GetFrame(1)->GetPixels()[2 * 8 + 4], 1);
}

TEST_F(EditorTest, WindowSavesRunTheOptimizerInstalledOnIt) {
  // Switches on the setting this test is about before the window exists.
  base::Settings().SetBit(OPT_OPTIMIZE_AFTER_SAVE, true);
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(m_file));
  std::vector<QString> runs;
  // The hook replaces the real optimizer run and only records the path, after checking that it was
  // given the window's own document and the wizard entry.
  dialog.Saves().SetOptimizeAfterSave([&](CAGDoc& doc, const QString& path, editor::OptimizerEntry entry) {
    EXPECT_EQ(&doc, dialog.Document());
    EXPECT_EQ(entry, editor::OptimizerEntry::Wizard);
    runs.push_back(path);
  });
  const QString saved = m_dir.filePath("saved.gif");
  {
    testsupport::ScriptedModal modal;
    modal.ExpectFile(saved, true);
    dialog.Notify(ID_SAVE_AS, win::BN_CLICKED);
  }
  // Without the modified flag, closing would not ask. Answering yes saves to the path chosen
  // above, so no second file answer is queued.
  dialog.Document()->SetModifiedFlag(true);
  {
    testsupport::ScriptedModal modal;
    modal.ExpectMessage(win::IDYES);  // save before quitting
    dialog.Notify(win::IDCANCEL, win::BN_CLICKED);
  }
  // The same path appears twice, once from Save As and once from the save on quitting, so both
  // ways of saving reach the hook.
  EXPECT_EQ(runs, (std::vector<QString>{saved, saved}));
}

TEST_F(EditorTest, UndoOfAStepOnAnotherFrameShowsThatFrameFirst) {
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(m_file));
  for (int i = 0; i < 4; ++i) dialog.ImageWindow()->ZoomIn();
  dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);
  CGifNode* second = dialog.CurrentFrame();
  ClickPixel(dialog, 1, 1);
  // The pixel must really have changed here, or the undo check at the end would pass without an
  // undo.
  ASSERT_EQ(second->GetPixels()[1 * 8 + 1], 0);
  dialog.Notify(ID_PREVIOUS_FRAME, win::BN_CLICKED);  // back to frame 1
  // With frame 1 on show, the only undo step belongs to a frame that is out of sight.
  ASSERT_EQ(dialog.FrameList()->currentIndex(), 0);
  dialog.Notify(ID_UNDO, win::BN_CLICKED);
  EXPECT_EQ(dialog.FrameList()->currentIndex(), 1);
  // The same node must be current again, and its pixel at entry 9 must be back to 1.
  EXPECT_EQ(dialog.CurrentFrame(), second);
  EXPECT_EQ(second->GetPixels()[1 * 8 + 1], 1);
}

TEST_F(EditorTest, LeavingPickModeByAToolGivesUndoBack) {
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(m_file));
  for (int i = 0; i < 4; ++i) dialog.ImageWindow()->ZoomIn();
  // Drawing a pixel first gives Undo something to do, so its disabled state below can come only
  // from pick mode.
  ClickPixel(dialog, 2, 2);
  ASSERT_TRUE(dialog.IsItemEnabled(ID_UNDO));
  dialog.Notify(IDC_FOREGROUND_SWATCH, QN_SWATCH_PRESSED);  // pick mode disables Undo and Redo
  EXPECT_FALSE(dialog.IsItemEnabled(ID_UNDO));
  dialog.Notify(ID_TOOL_ERASER, win::BN_CLICKED);  // the Eraser ends it
  EXPECT_TRUE(dialog.IsItemEnabled(ID_UNDO));
  // The Eraser has ended pick mode, so it is entered again, this time from the other swatch, to
  // test the second way out.
  dialog.Notify(IDC_BACKGROUND_SWATCH, QN_SWATCH_PRESSED);
  dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);  // so does showing another frame
  EXPECT_TRUE(dialog.IsItemEnabled(ID_UNDO));
}

TEST_F(EditorTest, ColorReadoutIsEmptyWithoutASingleSelection) {
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(m_file));
  dialog.PaletteWindow()->SetCurSel(2);  // red
  // The test sends the selection notice itself, so the readout is brought up to date before it is
  // read.
  dialog.Notify(IDC_PALETTE, QN_PALETTE_SEL_CHANGED);
  EXPECT_EQ(dialog.GetItemText(IDC_RED), "255");
  EXPECT_TRUE(dialog.IsItemEnabled(IDC_RED));
  // -1 clears the selection.
  dialog.PaletteWindow()->SetCurSel(-1);
  dialog.Notify(IDC_PALETTE, QN_PALETTE_SEL_CHANGED);
  for (int id : {IDC_RED, IDC_GREEN, IDC_BLUE}) {
    EXPECT_EQ(dialog.GetItemText(id), "") << id << ": no colour to read, no number kept from before";
    EXPECT_FALSE(dialog.IsItemEnabled(id));
  }
  EXPECT_FALSE(dialog.IsItemEnabled(IDC_COLOR_SWATCH));
}

// Each colour value has room for "255" and a gap before the next letter.
TEST_F(EditorTest, ColorValuesDoNotRunIntoTheNextLabel) {
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  const std::pair<int, int> pairs[] = {{IDC_RED, IDC_GREEN_LABEL}, {IDC_GREEN, IDC_BLUE_LABEL}};
  for (const auto& [value, next] : pairs) {
    const QWidget* v = dialog.GetDlgItem(value);
    // The text end is measured with the control's own font from its left edge, so the required gap
    // of half an average character grows with the font. With an average width of 7 it is 3 pixels.
    const int textEnd = v->x() + v->fontMetrics().horizontalAdvance(QStringLiteral("255"));
    EXPECT_GE(dialog.GetDlgItem(next)->x() - textEnd, v->fontMetrics().averageCharWidth() / 2) << value;
  }
}

TEST_F(EditorTest, FrameListTextsAndPreviousNextRules) {
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(m_file));
  const QString first = dialog.FrameList()->itemText(0);
  // A one-digit number with its colon and space takes 3 characters, which with the 40 letters of
  // the name makes 43. The list cuts that to 31.
  EXPECT_EQ(first.size(), 31);
  // The number in the text is the node's index in the document, which need not be the row in the
  // list, so it is asked for instead of written out.
  EXPECT_TRUE(first.startsWith(QStringLiteral("%1: nnn").arg(dialog.Document()->IndexOfNode(dialog.CurrentFrame()))));
  EXPECT_FALSE(dialog.IsItemEnabled(ID_PREVIOUS_FRAME));
  EXPECT_TRUE(dialog.IsItemEnabled(ID_NEXT_FRAME));
  dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);
  // Two steps lead from row 0 to row 2, the last one, where Next has to switch itself off.
  dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);
  EXPECT_EQ(dialog.FrameList()->currentIndex(), 2);
  EXPECT_FALSE(dialog.IsItemEnabled(ID_NEXT_FRAME));
  EXPECT_TRUE(dialog.IsItemEnabled(ID_PREVIOUS_FRAME));
}

TEST_F(EditorTest, PaletteIsKeptBetweenGlobalFramesAndRebuiltForALocalOne) {
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(m_file));
  // The saved file's global table was raised to 8 entries because of the local palette.
  const int globalCount = dialog.Document()->GetHeader()->ColorCount();
  EXPECT_EQ(dialog.WorkingPaletteCount(), globalCount);
  EXPECT_EQ(dialog.GetItemText(IDC_PALETTE_TYPE), "Global Palette");
  EXPECT_EQ(dialog.Background(), 3);  // the header's background index
  // Choose entry 2 in the palette window and make 1 the foreground through pick mode.
  dialog.PaletteWindow()->SetCurSel(2);
  // Pressing the swatch starts pick mode, in which the next palette selection becomes the
  // foreground.
  dialog.Notify(IDC_FOREGROUND_SWATCH, QN_SWATCH_PRESSED);
  // The earlier choice of entry 2 is dropped first, so that entry 1 ends up as the only selection.
  dialog.PaletteWindow()->SetCurSel(-1);
  dialog.PaletteWindow()->SetCurSel(1);
  dialog.Notify(IDC_PALETTE, QN_PALETTE_SEL_CHANGED);
  EXPECT_EQ(dialog.Foreground(), 1);
  dialog.Notify(IDC_FOREGROUND_SWATCH, QN_SWATCH_RELEASED);
  // Releasing the swatch ends pick mode and the pen is the current tool.
  EXPECT_EQ(dialog.CurrentTool(), ID_TOOL_PEN);

  dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);  // frame 2: global too, palette and indices kept
  EXPECT_EQ(dialog.Foreground(), 1);
  // A selection that survives the change of frame is a sign that the palette was kept, since a
  // rebuild would start afresh.
  EXPECT_EQ(dialog.PaletteWindow()->GetSelCount(), 1);

  dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);  // frame 3: local palette
  EXPECT_EQ(dialog.WorkingPaletteCount(), 8);
  EXPECT_EQ(dialog.GetItemText(IDC_PALETTE_TYPE), "Local Palette");
  // The foreground picked above is gone: the rebuild for a local palette starts at 0 and puts the
  // background on the last of 8 entries.
  EXPECT_EQ(dialog.Foreground(), 0);
  EXPECT_EQ(dialog.Background(), 7);  // the last local entry

  dialog.Notify(ID_PREVIOUS_FRAME, win::BN_CLICKED);  // back to a global frame: rebuilt again
  EXPECT_EQ(dialog.WorkingPaletteCount(), globalCount);
  // The header's background index applies again, in place of the 7 used for the local palette.
  EXPECT_EQ(dialog.Background(), 3);
}

TEST_F(EditorTest, SwapExchangesForegroundAndBackground) {
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(m_file));
  // The two indices have to differ at the start, or a swap could not be seen.
  ASSERT_EQ(dialog.Foreground(), 0);
  ASSERT_EQ(dialog.Background(), 3);
  dialog.Notify(ID_SWAP_COLORS, win::BN_CLICKED);
  EXPECT_EQ(dialog.Foreground(), 3);
  EXPECT_EQ(dialog.Background(), 0);
  // The swatch and the picture window each report an index of their own, so they are checked
  // beside the dialog's value. If one lagged behind, the colour shown and the colour drawn would
  // differ.
  EXPECT_EQ(dialog.Swatch(IDC_FOREGROUND_SWATCH)->GetIndex(), 3);
  EXPECT_EQ(dialog.ImageWindow()->Foreground(), 3);
}

TEST_F(EditorTest, TransparencySwitchEditAndApplyToAll) {
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(m_file));
  dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);  // frame 2: transparent 2
  CGifNode* frame = dialog.CurrentFrame();
  // In Qt, setText emits the text change at once, so the frame takes the new index without a
  // Notify.
  dialog.Item<QLineEdit>(IDC_TRANSPARENT_INDEX)->setText("3");
  EXPECT_EQ(frame->GetTransparentIndex(), 3);
  dialog.Item<QLineEdit>(IDC_TRANSPARENT_INDEX)->setText("250");  // above the palette: the last entry
  EXPECT_EQ(frame->GetTransparentIndex(), dialog.WorkingPaletteCount() - 1);
  // The field is corrected along with the frame. With 8 entries, 250 becomes 7 in both.
  EXPECT_EQ(dialog.GetItemText(IDC_TRANSPARENT_INDEX).toInt(), dialog.WorkingPaletteCount() - 1);
  // Back to a valid index, which is the one to be remembered when transparency is switched off.
  dialog.Item<QLineEdit>(IDC_TRANSPARENT_INDEX)->setText("3");

  dialog.Notify(IDC_TRANSPARENT, win::BN_CLICKED);  // off
  // -1 stands for a frame without transparency.
  EXPECT_EQ(frame->GetTransparentIndex(), -1);
  EXPECT_FALSE(dialog.IsItemEnabled(IDC_TRANSPARENT_INDEX));
  EXPECT_FALSE(dialog.IsItemEnabled(ID_APPLY_TRANSPARENT_TO_ALL));
  dialog.Notify(IDC_TRANSPARENT, win::BN_CLICKED);  // on again: the remembered index
  EXPECT_EQ(frame->GetTransparentIndex(), 3);
  EXPECT_TRUE(dialog.IsItemChecked(IDC_TRANSPARENT));

  // Each change was an undo step: undoing walks back through them.
  dialog.Notify(ID_UNDO, win::BN_CLICKED);
  // The history ends with index 3, then off, then on. The first undo takes back the switching on
  // and gives -1, the second takes back the switching off and gives 3, and the two redos repeat
  // this forwards.
  EXPECT_EQ(frame->GetTransparentIndex(), -1);
  dialog.Notify(ID_UNDO, win::BN_CLICKED);
  EXPECT_EQ(frame->GetTransparentIndex(), 3);
  dialog.Notify(ID_REDO, win::BN_CLICKED);
  EXPECT_EQ(frame->GetTransparentIndex(), -1);
  dialog.Notify(ID_REDO, win::BN_CLICKED);
  EXPECT_EQ(frame->GetTransparentIndex(), 3);

  // Apply to all: global frames take 3, the local-palette frame is left and reported once.
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK, "uses Local Palette");
  dialog.Notify(ID_APPLY_TRANSPARENT_TO_ALL, win::BN_CLICKED);
  EXPECT_EQ(dialog.Document()->GetFrame(0)->GetTransparentIndex(), 3);
  // The local frame had no transparency before and must still have none, because index 3 refers to
  // a different table there.
  EXPECT_EQ(dialog.Document()->GetFrame(2)->GetTransparentIndex(), -1);
}

TEST_F(EditorTest, TransparencyControlsFollowTheFrame) {
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(m_file));
  // The first frame has no transparent index, so the box is clear and the field cannot be edited.
  EXPECT_FALSE(dialog.IsItemChecked(IDC_TRANSPARENT));
  EXPECT_FALSE(dialog.IsItemEnabled(IDC_TRANSPARENT_INDEX));
  dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);  // frame 2 has transparent index 2
  EXPECT_TRUE(dialog.IsItemChecked(IDC_TRANSPARENT));
  EXPECT_TRUE(dialog.IsItemEnabled(IDC_TRANSPARENT_INDEX));
  EXPECT_EQ(dialog.GetItemText(IDC_TRANSPARENT_INDEX), "2");
  EXPECT_TRUE(dialog.Swatch(IDC_TRANSPARENT_SWATCH)->IsShown());
  EXPECT_TRUE(dialog.IsItemEnabled(ID_APPLY_TRANSPARENT_TO_ALL));
}

// A transparent index behind the palette (a file may say 250 with 4 colours) names no colour:
// shown, it becomes the last entry, the document is modified, and a save keeps that.
TEST_F(EditorTest, ATransparentIndexBehindThePaletteIsLimitedWhenShown) {
  CAGDoc doc;
  ASSERT_TRUE(testsupport::Shown(doc.OnOpenDocument(m_file)));
  // The index is written through a plain document, since the editor would limit it. The result
  // replaces the fixture that the dialog opens next.
  doc.GetFrame(1)->SetTransparentIndex(250);
  doc.SetQuietSave(true);
  ASSERT_TRUE(testsupport::Shown(doc.OnSaveDocument(m_file, document::SaveOptionsFrom(base::Settings()))));
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(m_file));
  ASSERT_EQ(dialog.Document()->GetFrame(1)->GetTransparentIndex(), 250) << "kept as the file says until shown";
  // Loading alone must not count as a change; only showing the frame does.
  EXPECT_FALSE(dialog.Document()->IsModified());
  dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);
  const int last = dialog.WorkingPaletteCount() - 1;  // the table as written: 8 entries
  // The limit is at work only if 250 lies outside the table. With 251 or more entries it would be
  // a valid index.
  ASSERT_LT(last, 250);
  EXPECT_EQ(dialog.CurrentFrame()->GetTransparentIndex(), last);
  EXPECT_EQ(dialog.GetItemText(IDC_TRANSPARENT_INDEX), QString::number(last));
  EXPECT_EQ(dialog.Swatch(IDC_TRANSPARENT_SWATCH)->GetIndex(), last);
  EXPECT_TRUE(dialog.Document()->IsModified());
  const QString saved = m_dir.filePath("limited.gif");
  {
    testsupport::ScriptedModal modal;
    modal.ExpectFile(saved, true);
    dialog.Notify(ID_SAVE_AS, win::BN_CLICKED);
  }
  CAGDoc reopened;
  ASSERT_TRUE(testsupport::Shown(reopened.OnOpenDocument(saved)));
  // A plain document keeps an index as the file has it, as the 250 above showed, so this value was
  // really written by the save.
  EXPECT_EQ(reopened.GetFrame(1)->GetTransparentIndex(), last);
}

TEST_F(EditorTest, SimilarityIsCappedRestoredAndShownOnlyForFill) {
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(m_file));
  EXPECT_TRUE(dialog.GetDlgItem(IDC_SIMILARITY)->isHidden());
  dialog.Notify(ID_TOOL_FILL, win::BN_CLICKED);  // Fill
  EXPECT_FALSE(dialog.GetDlgItem(IDC_SIMILARITY)->isHidden());
  auto* edit = dialog.Item<QLineEdit>(IDC_SIMILARITY);
  edit->setText("300");
  // 300 is too large, so both the field itself and the stored setting are brought down to 255.
  EXPECT_EQ(edit->text(), "255");
  EXPECT_EQ(base::Settings().Similarity(), 255);
  edit->setText("");
  EXPECT_EQ(edit->text(), "255");  // put back after the pause
  // An empty field must not be stored as 0; the last valid value stays in the settings.
  EXPECT_EQ(base::Settings().Similarity(), 255);
  dialog.Notify(ID_TOOL_PEN, win::BN_CLICKED);  // Pen
  EXPECT_TRUE(dialog.GetDlgItem(IDC_SIMILARITY)->isHidden());
}

TEST_F(EditorTest, ClosingAModifiedDocumentAsksAndCancelKeepsEverything) {
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(m_file));
  // Set by hand, because the question on closing depends on this flag and not on a real edit.
  dialog.Document()->SetModifiedFlag(true);
  {
    testsupport::ScriptedModal modal;
    modal.ExpectMessage(win::IDCANCEL, "has not been saved");
    dialog.Notify(2, win::BN_CLICKED);
  }
  // After Cancel the window is still open and the document still has its three frames.
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_NE(dialog.Document(), nullptr);
  EXPECT_EQ(dialog.Document()->GetFrameCount(), 3);
  {
    testsupport::ScriptedModal modal;
    // No discards the changes, so no file answer is queued and the window closes.
    modal.ExpectMessage(win::IDNO, "has not been saved");
    dialog.Notify(2, win::BN_CLICKED);
  }
  EXPECT_FALSE(dialog.isVisible());
}

TEST_F(EditorTest, MissingCommandLineFileIsReportedAndTheWindowStaysEmpty) {
  // The script has to be in place before the dialog is built, because the path given to the
  // constructor is what leads to the message.
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK, "Cannot find the file");
  CEditorDlg dialog(m_dir.filePath("gone.gif"));
  ASSERT_TRUE(dialog.Create());
  EXPECT_TRUE(modal.Messages().empty()) << "no box before the window is up";
  // The report waits for the event loop, so it appears only when pending events are handled, after
  // Create has returned.
  QCoreApplication::processEvents();
  ASSERT_EQ(modal.Messages().size(), 1u);
  // The box belongs to the editor window and so needs that window to be there first.
  EXPECT_EQ(modal.Messages()[0].owner, &dialog);
  EXPECT_EQ(dialog.Document(), nullptr);
  EXPECT_EQ(dialog.FrameList()->count(), 0);
  // Without a document the title carries no zoom part, and saving under id 10 is disabled.
  EXPECT_EQ(dialog.windowTitle(), "Quillet");
  EXPECT_FALSE(dialog.IsItemEnabled(10));
}

TEST_F(EditorTest, TitleShowsReductionsAsFractions) {
  const QString big = m_dir.filePath("big.gif");
  ASSERT_TRUE(WriteEditorFixture(big, "big", 200, 120));
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(big));
  dialog.Notify(ID_ZOOM_OUT, win::BN_CLICKED);
  EXPECT_EQ(dialog.windowTitle(), "Quillet - (1/2X)");
  // Returns to 1X first, because zooming in from one half would not reach 2X in a single step.
  dialog.Notify(ID_ACTUAL_SIZE, win::BN_CLICKED);
  dialog.Notify(ID_ZOOM_IN, win::BN_CLICKED);
  EXPECT_EQ(dialog.windowTitle(), "Quillet - (2X)");
}

}  // namespace
