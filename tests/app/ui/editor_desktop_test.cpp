// The editor on a desktop: help at the manual's section for each context, the usual keys,
// files dropped on the window, and zooming with Ctrl and the wheel.
#include "quillet/app/ui/app.h"
#include "quillet/app/ui/dlg_compat_report.h"
#include "quillet/app/ui/editor_dlg.h"

#include "libs/dialogs/ui/qt_modal.h"
#include "libs/files/atomic_file.h"
#include "libs/platform/win_types.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/crop_dlg.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/optimize_run/ui/result_dlg.h"
#include "quillet/optimize_run/ui/wizard_sheet.h"
#include "quillet/palette/ui/palette_wnd.h"
#include "quillet/preview/ui/preview_dlg.h"
#include "quillet/preview/ui/preview_entry.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_fixture.h"
#include "tests/app/ui/editor_palette_fixture.h"
#include "tests/support/help_recorder.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace quillet;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// The settings name a .hlp file, but the page expected to open is this HTML file in the same
// folder.
const QString kManual = QStringLiteral(QUILLET_HELP_DIR "/Quillet.html");

// Gives a test its own folder, fresh settings, two GIF files and a created editor window. m_dir is
// declared before m_dialog, so the window is destroyed first, while its folder still exists. The
// helpers send real Qt events or button notifications to the window.
class EditorDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Settings are replaced before the window is created, so that Create does not work with those
    // of an earlier test.
    UseFreshEditorSettings(m_dir.path());
    base::Settings().helpFilePath = QStringLiteral(QUILLET_HELP_DIR "/Quillet.hlp");
    m_file = m_dir.filePath("anim.gif");
    m_other = m_dir.filePath("other.gif");
    ASSERT_TRUE(WriteEditorFixture(m_file));
    ASSERT_TRUE(WriteEditorFixture(m_other, "other"));
    ASSERT_TRUE(m_dialog.Create());
  }
  void TearDown() override { DropEditorSettings(); }

  void Open() {
    // An ASSERT in a helper returns from the helper alone; the calling test goes on.
    ASSERT_TRUE(m_dialog.ShowFile(m_file));
    for (int i = 0; i < 7; ++i) m_dialog.Notify(ID_ZOOM_IN, win::BN_CLICKED);  // pixels easy to hit
  }
  CImageEditWnd* Image() { return m_dialog.ImageWindow(); }
  // Keys go to the active window, as a user's do.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    m_dialog.activateWindow();
    // Activation is asynchronous on a desktop, so the key waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
    QTest::keyClick(&m_dialog, Qt::Key(key), modifiers);
  }
  // Paints frame pixel (0, 0) of the second frame (all index 1) with the foreground index 0.
  void PenAtOrigin() {
    // Moves one frame forward, so it reaches the second frame only when the first is current, as
    // it is after Open.
    m_dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);
    const ZPoint p = Image()->ImageToScreen(ZPoint{0, 0});
    // The press lands 4 screen pixels inside the corner. It hits frame pixel (0, 0) only when a
    // pixel is drawn more than 4 wide, which is why Open zooms in first.
    const QPoint at(p.x + 4, p.y + 4);
    QTest::mousePress(Image()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Image()->viewport(), Qt::LeftButton, {}, at);
  }
  // Reads the current frame, so the answer changes meaning if the test switches frames.
  uint8_t Origin() { return m_dialog.CurrentFrame()->GetPixels()[0]; }
  void Wheel(int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(10, 10);
    // The pixel delta is left empty and the angle delta carries the movement, in Qt's units of 120
    // for one notch.
    QWheelEvent event(at, Image()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Image()->viewport(), &event);
  }
  void Drop(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    // Qt offers a drop to a widget only after it accepted the drag entering it, so the enter event
    // is sent and checked first. The events and the data live on the stack, as sendEvent does not
    // take ownership.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&m_dialog, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&m_dialog, &drop);
    ASSERT_TRUE(drop.isAccepted());
    QCoreApplication::processEvents();  // the open runs once the drop has finished
  }

  QTemporaryDir m_dir;
  QString m_file, m_other;
  CEditorDlg m_dialog;
};

TEST_F(EditorDesktopTest, HelpOpensTheManualAtTheSectionOfItsContext) {
  // The recorder is in place before the first help request, so its list holds the pages in the
  // order they were asked for.
  testsupport::HelpRecorder help;
  m_dialog.Notify(ID_HELP, win::BN_CLICKED);
  Key(Qt::Key_F1);
  // The compatibility report's items, each at its own section.
  CDlgCompatReport report(
      {.localPalette = true, .previousState = true, .interlaced = true, .userInput = true, .manyComments = true});
  ASSERT_TRUE(report.Create());
  const std::pair<int, int> items[] = {{IDC_COMPAT_LOCAL_PALETTE, HID_COMPAT_LOCAL_PALETTE},
                                       {IDC_COMPAT_PREVIOUS_STATE, HID_COMPAT_PREVIOUS_STATE},
                                       {IDC_COMPAT_INTERLACED, HID_COMPAT_INTERLACED},
                                       {IDC_COMPAT_USER_INPUT, HID_COMPAT_USER_INPUT},
                                       {IDC_COMPAT_COMMENTS, HID_COMPAT_COMMENTS}};
  // The buttons are clicked in table order, and the expected list below is built from the same
  // table, so a new row extends both.
  for (const auto& [button, context] : items) report.Item<QAbstractButton>(button)->click();
  report.EndDialog(win::IDCANCEL);
  // The crop dialog's Help button.
  ASSERT_TRUE(m_dialog.ShowFile(m_file));
  // The crop dialog works on a document and a frame, so a file has to be shown first.
  CCropDlg crop(m_dialog.Document(), m_dialog.CurrentFrame(), &m_dialog);
  ASSERT_TRUE(crop.Create());
  crop.Item<QAbstractButton>(ID_HELP)->click();
  crop.EndDialog(win::IDCANCEL);

  std::vector<int> expected = {HID_MAIN_EDITOR, HID_MAIN_EDITOR};
  for (const auto& item : items) expected.push_back(item.second);
  expected.push_back(HID_CROP);
  // The sizes must agree before the loop indexes the recorded list; ASSERT ends the test
  // otherwise.
  ASSERT_EQ(help.Opened().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const QUrl& url = help.Opened()[i];
    EXPECT_EQ(url.toLocalFile(), kManual);
    EXPECT_EQ(url.fragment(), QStringLiteral("context-%1").arg(expected[i]));
  }
}

TEST_F(EditorDesktopTest, TheManualHasASectionForEveryHelpContext) {
  // This looks for anchors in the manual's file itself and opens no dialog, so a new context needs
  // a section there and an entry here.
  for (int context :
       {HID_MAIN_EDITOR, HID_OPEN_GIF, HID_COMPAT_LOCAL_PALETTE, HID_COMPAT_PREVIOUS_STATE, HID_COMPAT_INTERLACED,
        HID_COMPAT_COMMENTS, HID_COMPAT_USER_INPUT, HID_CROP, HID_SAVE_AS, HID_PROPERTIES, HID_PALETTE_COMMANDS,
        HID_OPTIONS, HID_OPTIMIZATION_WIZARD, HID_PREVIEW, HID_COMPATIBILITY, HID_FRAME_COMMANDS})
    EXPECT_TRUE(testsupport::PageHasAnchor(kManual, QStringLiteral("context-%1").arg(context))) << context;
}

TEST_F(EditorDesktopTest, UndoRedoAndSaveKeys) {
  // No answer is queued for the first two keys, because without a document they should open
  // nothing.
  testsupport::ScriptedModal modal;
  Key(Qt::Key_S, Qt::ControlModifier);  // no document: Save As is disabled, no dialog
  Key(Qt::Key_Z, Qt::ControlModifier);
  Open();
  PenAtOrigin();
  ASSERT_EQ(Origin(), 0);
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    uint8_t pixel;
  };
  // The pen changed the pixel from 1 to 0. Undo brings back 1, Ctrl+Y gives 0, undo gives 1 again,
  // and Ctrl+Shift+Z redoes to 0 like Ctrl+Y.
  const Step steps[] = {{Qt::Key_Z, Qt::ControlModifier, 1},
                        {Qt::Key_Y, Qt::ControlModifier, 0},
                        {Qt::Key_Z, Qt::ControlModifier, 1},
                        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 0}};
  for (const Step& s : steps) {
    Key(s.key, s.modifiers);
    EXPECT_EQ(Origin(), s.pixel) << s.key << " " << s.modifiers;
  }
  // The answer is queued before the key, as the dialog is answered while the key is still being
  // handled.
  modal.ExpectFile(QString());  // Ctrl+S: the Save As dialog, cancelled
  Key(Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(modal.AllUsed());
  EXPECT_TRUE(modal.LastFileRequest().save);
}

TEST_F(EditorDesktopTest, CtrlWheelZoomsWholeNotchesAndPlainWheelDoesNot) {
  const QString big = m_dir.filePath("big.gif");  // large enough to be shown at one half
  ASSERT_TRUE(WriteEditorFixture(big, "big", 64, 48));
  ASSERT_TRUE(m_dialog.ShowFile(big));
  Wheel(120, Qt::NoModifier);
  EXPECT_EQ(Image()->Zoom(), 1);
  Wheel(120, Qt::ControlModifier);
  EXPECT_EQ(Image()->Zoom(), 2);
  EXPECT_EQ(m_dialog.windowTitle(), "Quillet - (2X)");
  // Movement adds up across events: 60 leaves the zoom at 2, and the next 60 completes 120 and
  // steps it to 3.
  Wheel(60, Qt::ControlModifier);  // half a notch of a touch pad: nothing yet
  EXPECT_EQ(Image()->Zoom(), 2);
  Wheel(60, Qt::ControlModifier);
  EXPECT_EQ(Image()->Zoom(), 3);
  // Zoom values below 1 are written as negative divisors, so one half is -2 and the step down from
  // 1 goes straight there, with no 0 or -1 between.
  Wheel(-360, Qt::ControlModifier);  // three notches: 2, 1, then one half
  EXPECT_EQ(Image()->Zoom(), -2);
  EXPECT_EQ(m_dialog.windowTitle(), "Quillet - (1/2X)");
}

// Another file replaces a modified document only after the question; Cancel, or a save of
// Yes that did not happen, keeps the document as it was, modified.
TEST_F(EditorDesktopTest, OpenAndDropAskBeforeReplacingAModifiedDocument) {
  enum class Way { Button, CtrlO, Drop };
  enum class Answer { None, Cancel, No, Yes, YesButTheWriteFails, YesButTheReportAborts };
  struct Case {
    bool modified;
    Answer answer;
    bool opens;
    bool saved;  // the modified file was written back first
  };
  const Case cases[] = {
      {false, Answer::None, true, false},
      {true, Answer::Cancel, false, false},
      {true, Answer::No, true, false},
      {true, Answer::Yes, true, true},
      {true, Answer::YesButTheWriteFails, false, false},
      {true, Answer::YesButTheReportAborts, false, false},
  };
  // Declared outside the loops because its address is installed during a case; it has to live
  // until the faults are cleared again.
  const files::AtomicFileFaults failingRename{.failRename = true};
  for (Way way : {Way::Button, Way::CtrlO, Way::Drop}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "way " << int(way) << " answer " << int(c.answer));
      // The report is on just for the case that aborts in it. In the other cases a Yes goes on to
      // the write without that dialog.
      base::Settings().SetBit(OPT_SHOW_COMPATIBILITY_REPORT, c.answer == Answer::YesButTheReportAborts);
      // Calling ShowFile directly replaces the document without the question, even if the previous
      // case left it modified. The question belongs to the open command and the drop.
      ASSERT_TRUE(m_dialog.ShowFile(m_file));
      m_dialog.Document()->SetModifiedFlag(c.modified);
      // With the file gone, its existence after the action shows whether the save took place.
      ASSERT_TRUE(QFile::remove(m_file));  // a save of Yes writes it anew
      testsupport::ScriptedModal modal;
      // A drop brings its own path, so a file answer is queued for the button and the key alone.
      if (way != Way::Drop) modal.ExpectFile(m_other);
      // The three Yes answers press the same button and differ in what happens to the save
      // afterwards. An unmodified document gets no question.
      if (c.answer != Answer::None)
        modal.ExpectMessage(c.answer == Answer::Cancel ? win::IDCANCEL
                            : c.answer == Answer::No   ? win::IDNO
                                                       : win::IDYES,
                            "has not been saved. Do you want to save it before opening another file?");
      if (c.answer == Answer::YesButTheWriteFails) {
        files::SetAtomicFileFaults(&failingRename);
        modal.ExpectMessage(win::IDOK, "Unable to save the file");
      }
      // The cast is to a reference, so a dialog of another type throws instead of being taken for
      // the report.
      if (c.answer == Answer::YesButTheReportAborts)
        modal.ExpectDialog(
            [](QWidget& d) { dynamic_cast<CDlgCompatReport&>(d).Notify(IDC_COMPAT_ABORT, win::BN_CLICKED); });
      if (way == Way::Button) m_dialog.Notify(ID_OPEN, win::BN_CLICKED);
      if (way == Way::CtrlO) Key(Qt::Key_O, Qt::ControlModifier);
      if (way == Way::Drop) Drop(m_other);
      // The fault is global and is cleared before the fixture is written again below and before
      // the next case.
      files::SetAtomicFileFaults(nullptr);
      EXPECT_TRUE(modal.AllUsed());
      EXPECT_EQ(m_dialog.Path(), c.opens ? m_other : m_file);
      EXPECT_EQ(QFile::exists(m_file), c.saved);
      if (!c.opens) {
        EXPECT_TRUE(m_dialog.Document()->IsModified());
      }
      // The next case begins by showing this file, so it must exist again, whether or not this
      // case saved it.
      if (!QFile::exists(m_file)) {
        ASSERT_TRUE(WriteEditorFixture(m_file));
      }
    }
  }
}

// Closing goes on only once the edits are safe: a save of Yes that did not happen keeps the
// window open with the document modified.
TEST_F(EditorDesktopTest, ClosingStaysOpenWhenTheSaveOfYesDidNotHappen) {
  const files::AtomicFileFaults failingRename{.failRename = true};
  for (const bool reportAborts : {false, true}) {
    SCOPED_TRACE(reportAborts ? "report aborts" : "write fails");
    // One option separates the two ways to fail: with the report on, its Abort stops the save
    // before writing; with it off, the write goes ahead and fails at the rename.
    base::Settings().SetBit(OPT_SHOW_COMPATIBILITY_REPORT, reportAborts);
    ASSERT_TRUE(m_dialog.ShowFile(m_file));
    m_dialog.show();
    m_dialog.Document()->SetModifiedFlag(true);
    // The bytes are read in a lambda so that the file is closed again before the save tries to
    // replace it. If it cannot be opened the result is empty, and the comparison at the end then
    // fails.
    const QByteArray before = [&] {
      QFile f(m_file);
      return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    testsupport::ScriptedModal modal;
    modal.ExpectMessage(win::IDYES, "Do you want to save it before quitting?");
    if (reportAborts) {
      modal.ExpectDialog(
          [](QWidget& d) { dynamic_cast<CDlgCompatReport&>(d).Notify(IDC_COMPAT_ABORT, win::BN_CLICKED); });
    } else {
      files::SetAtomicFileFaults(&failingRename);
      modal.ExpectMessage(win::IDOK, "Unable to save the file");
    }
    // IDCANCEL is the command that closes the main window, so this takes the path with the
    // question before quitting.
    m_dialog.Notify(win::IDCANCEL, win::BN_CLICKED);
    files::SetAtomicFileFaults(nullptr);
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_TRUE(m_dialog.isVisible());
    // The document is dereferenced next, so a closed one ends the test here instead of crashing
    // it.
    ASSERT_NE(m_dialog.Document(), nullptr);
    EXPECT_TRUE(m_dialog.Document()->IsModified());
    EXPECT_EQ(m_dialog.Document()->GetFrameCount(), 3);
    QFile f(m_file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << "the file on disk is as it was";
  }
}

TEST_F(EditorDesktopTest, WindowHasTheProgramIconAndCanBeMaximised) {
  EXPECT_FALSE(m_dialog.windowIcon().isNull());
  EXPECT_TRUE(m_dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
  const QSize before = Image()->size();
  m_dialog.showMaximized();
  // The window system maximises in its own time, so the sizes are read after the state has been
  // reached.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog.isMaximized(); }));
  // The growth is measured from the minimum size, which assumes the window opened at that size. If
  // it gains 300 by 200, the picture must gain 300 by 200 too, with nothing going to the other
  // controls.
  const QSize grown = m_dialog.size() - m_dialog.MinimumTrackSize();
  EXPECT_EQ(Image()->size(), before + grown) << "the picture takes the room";
}

}  // namespace

namespace {

// F1 as a user presses it: to the control that has the focus, from where it travels up.
void PressF1(QWidget& window) {
  // A window in which nothing has the focus gets the key itself, as focusWidget is null then.
  QWidget* target = window.focusWidget() ? window.focusWidget() : &window;
  QTest::keyClick(target, Qt::Key_F1);
}

// Every dialog of the editor opens the manual at its own section with F1.
TEST_F(EditorDesktopTest, F1InEveryDialogOpensTheManualAtItsSection) {
  editor::InstallDialogHelp();
  base::Settings().SetConfirmPaletteOperations(false);
  ASSERT_TRUE(m_dialog.ShowFile(m_file));
  struct Case {
    const char* name;
    std::vector<int> selection;  // palette entries selected first
    int command;                 // the main window's button
    bool confirmation;           // the palette command asks first
    int context;
  };
  const Case cases[] = {
      {"Properties", {}, ID_FILE_PROPERTIES, false, HID_PROPERTIES},
      {"Options", {}, ID_OPTIONS, false, HID_OPTIONS},
      {"Confirm Palette Operation", {1}, ID_PALETTE_DELETE_COLOR, true, HID_PALETTE_COMMANDS},
      {"Add", {}, ID_PALETTE_ADD_COLOR, false, HID_PALETTE_COMMANDS},
      {"Sort by", {0, 1}, ID_PALETTE_SORT, false, HID_PALETTE_COMMANDS},
      {"Gradient", {0, 1}, ID_PALETTE_GRADIENT, false, HID_PALETTE_COMMANDS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With confirmation on, the dialog that the delete command opens is the question itself. The
    // other commands run with it off, so that their own dialog is the first to appear.
    base::Settings().SetConfirmPaletteOperations(c.confirmation);
    palette_test::SelectEntries(m_dialog, c.selection);
    // A new recorder for the case keeps its count at one, so the page is at index 0.
    testsupport::HelpRecorder help;
    testsupport::ScriptedModal modal;
    // This runs while the command below is waiting for its dialog. It has to end the dialog, or
    // Notify would not return.
    modal.ExpectDialog([](QWidget& d) {
      PressF1(d);
      dynamic_cast<dialogs::CDialogBase&>(d).EndDialog(win::IDCANCEL);
    });
    m_dialog.Notify(c.command, win::BN_CLICKED);
    EXPECT_TRUE(modal.AllUsed());
    ASSERT_EQ(help.Opened().size(), 1u);
    EXPECT_EQ(help.Opened()[0].toLocalFile(), kManual);
    EXPECT_EQ(help.Opened()[0].fragment(), QStringLiteral("context-%1").arg(c.context));
  }
  base::Settings().SetConfirmPaletteOperations(false);

  // The windows of a preview and of an optimisation, and the compatibility report.
  testsupport::HelpRecorder help;
  // One recorder serves the four windows that follow. An expected context is added as a window is
  // tested, so the order of the pushes must match the order of the F1 presses.
  std::vector<int> expected;
  // The driver takes the place of a user in the preview: it presses F1 and returns the dialog's
  // result. It is global, so it is emptied right after use.
  preview::SetPreviewDriver([](CPreviewDlg& preview) {
    PressF1(preview);
    return int(win::IDCANCEL);
  });
  m_dialog.Notify(ID_PREVIEW, win::BN_CLICKED);
  preview::SetPreviewDriver({});
  expected.push_back(HID_PREVIEW);
  CResultDlg result(2000, 1000, m_file, true, &m_dialog);
  ASSERT_TRUE(result.Create());
  PressF1(result);
  result.EndDialog(win::IDCANCEL);
  expected.push_back(HID_OPTIMIZATION_WIZARD);
  // The wizard is shown without a modal loop, so control comes back to press F1 and then reject
  // it. It shares its section with the result dialog above.
  COWSheet wizard(*m_dialog.Document(), &m_dialog);
  wizard.show();
  PressF1(wizard);
  wizard.reject();
  expected.push_back(HID_OPTIMIZATION_WIZARD);
  CDlgCompatReport report({.localPalette = true}, &m_dialog);
  ASSERT_TRUE(report.Create());
  PressF1(report);
  report.EndDialog(win::IDCANCEL);
  expected.push_back(HID_COMPATIBILITY);
  ASSERT_EQ(help.Opened().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(help.Opened()[i].fragment(), QStringLiteral("context-%1").arg(expected[i])) << i;
}

// The file dialogs carry their section, and F1 in the dialog itself opens it.
TEST_F(EditorDesktopTest, FileDialogsOpenTheManualAtTheirSection) {
  ASSERT_TRUE(m_dialog.ShowFile(m_file));
  base::Settings().SetConfirmPaletteOperations(false);
  const struct {
    const char* name;
    int command;
    int context;
  } cases[] = {
      {"Open", ID_OPEN, HID_OPEN_GIF},
      {"Save As", ID_SAVE_AS, HID_SAVE_AS},
      {"Save Palette", ID_PALETTE_SAVE, HID_PALETTE_COMMANDS},
      {"Load Palette", ID_PALETTE_LOAD, HID_PALETTE_COMMANDS},
  };
  // The scripted modal answers in place of a real file dialog, so F1 cannot be pressed here. What
  // can be checked is that the request carries the help file and context; the real dialog follows
  // below.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScriptedModal modal;
    modal.ExpectFile(QString());  // cancelled
    m_dialog.Notify(c.command, win::BN_CLICKED);
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(modal.LastFileRequest().helpFile, base::Settings().helpFilePath);
    EXPECT_EQ(modal.LastFileRequest().helpContext, c.context);
  }
  testsupport::HelpRecorder help;
  dialogs::FileDialogRequest request;
  request.helpFile = base::Settings().helpFilePath;
  request.helpContext = HID_PALETTE_COMMANDS;
  QCheckBox* check = nullptr;
  // This builds the Qt dialog from a request without running it, so the test can show it and send
  // it the key.
  std::unique_ptr<QFileDialog> dialog = dialogs::MakeFileDialog(request, &check);
  dialog->show();
  // The key is sent once the window is on screen, where the dialog has settled its focus.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  PressF1(*dialog);
  ASSERT_EQ(help.Opened().size(), 1u);
  EXPECT_EQ(help.Opened()[0].fragment(), QStringLiteral("context-%1").arg(HID_PALETTE_COMMANDS));
}

// Without a browser the manual's path is given in a box.
TEST_F(EditorDesktopTest, WithoutABrowserABoxGivesTheManualsPath) {
  // An opener that returns false reports that no browser started. The setter gives back the
  // previous opener, which is restored at the end because it is shared by the tests that follow.
  const dialogs::HelpOpener previous = dialogs::SetHelpOpener([](const QUrl&) { return false; });
  testsupport::ScriptedModal modal;
  // The expected text is built from the HTML path, so the box must name the manual itself and not
  // the .hlp file from the settings.
  modal.ExpectMessage(win::IDOK,
                      "No web browser could be started to show the manual. It is the file\n" + kManual + "\n");
  m_dialog.Notify(ID_HELP, win::BN_CLICKED);
  EXPECT_TRUE(modal.AllUsed());
  dialogs::SetHelpOpener(previous);
}

}  // namespace
