// The editor on a desktop: help at the manual's section for each context, the usual keys,
// files dropped on the window, and zooming with Ctrl and the wheel.
#include "quillet/app/ui/dlg_compat_report.h"
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/crop_dlg.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_fixture.h"
#include "tests/support/help_recorder.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using namespace quillet;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

const QString kManual = QStringLiteral(QUILLET_HELP_DIR "/Quillet.html");

class EditorDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseFreshEditorSettings(m_dir.path());
    Settings().helpFilePath = QStringLiteral(QUILLET_HELP_DIR "/Quillet.hlp");
    m_file = m_dir.filePath("anim.gif");
    m_other = m_dir.filePath("other.gif");
    ASSERT_TRUE(WriteEditorFixture(m_file));
    ASSERT_TRUE(WriteEditorFixture(m_other, "other"));
    ASSERT_TRUE(m_dialog.Create());
  }
  void TearDown() override { DropEditorSettings(); }

  void Open() {
    ASSERT_TRUE(m_dialog.ShowFile(m_file));
    for (int i = 0; i < 7; ++i) m_dialog.Notify(ID_ZOOM_IN, win::BN_CLICKED);  // pixels easy to hit
  }
  CImageEditWnd* Image() { return m_dialog.ImageWindow(); }
  // Keys go to the active window, as a user's do.
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    m_dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
    QTest::keyClick(&m_dialog, Qt::Key(key), modifiers);
  }
  // Paints frame pixel (0, 0) of the second frame (all index 1) with the foreground index 0.
  void PenAtOrigin() {
    m_dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);
    const ZPoint p = Image()->ImageToScreen(ZPoint{0, 0});
    const QPoint at(p.x + 4, p.y + 4);
    QTest::mousePress(Image()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(Image()->viewport(), Qt::LeftButton, {}, at);
  }
  uint8_t Origin() { return m_dialog.CurrentFrame()->GetPixels()[0]; }
  void Wheel(int delta, Qt::KeyboardModifiers modifiers) {
    const QPointF at(10, 10);
    QWheelEvent event(at, Image()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Image()->viewport(), &event);
  }
  void Drop(const QString& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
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
  for (const auto& [button, context] : items) report.Item<QAbstractButton>(button)->click();
  report.EndDialog(win::IDCANCEL);
  // The crop dialog's Help button.
  ASSERT_TRUE(m_dialog.ShowFile(m_file));
  CCropDlg crop(m_dialog.Document(), m_dialog.CurrentFrame(), &m_dialog);
  ASSERT_TRUE(crop.Create());
  crop.Item<QAbstractButton>(ID_HELP)->click();
  crop.EndDialog(win::IDCANCEL);

  std::vector<int> expected = {HID_MAIN_EDITOR, HID_MAIN_EDITOR};
  for (const auto& item : items) expected.push_back(item.second);
  expected.push_back(HID_CROP);
  ASSERT_EQ(help.Opened().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const QUrl& url = help.Opened()[i];
    EXPECT_EQ(url.toLocalFile(), kManual);
    EXPECT_EQ(url.fragment(), QStringLiteral("context-%1").arg(expected[i]));
  }
}

TEST_F(EditorDesktopTest, TheManualHasASectionForEveryHelpContext) {
  for (int context : {HID_MAIN_EDITOR, HID_OPEN_GIF, HID_COMPAT_LOCAL_PALETTE, HID_COMPAT_PREVIOUS_STATE,
                      HID_COMPAT_INTERLACED, HID_COMPAT_COMMENTS, HID_COMPAT_USER_INPUT, HID_CROP})
    EXPECT_TRUE(testsupport::PageHasAnchor(kManual, QStringLiteral("context-%1").arg(context))) << context;
}

TEST_F(EditorDesktopTest, UndoRedoAndSaveKeys) {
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
  const Step steps[] = {{Qt::Key_Z, Qt::ControlModifier, 1},
                        {Qt::Key_Y, Qt::ControlModifier, 0},
                        {Qt::Key_Z, Qt::ControlModifier, 1},
                        {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, 0}};
  for (const Step& s : steps) {
    Key(s.key, s.modifiers);
    EXPECT_EQ(Origin(), s.pixel) << s.key << " " << s.modifiers;
  }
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
  Wheel(60, Qt::ControlModifier);  // half a notch of a touch pad: nothing yet
  EXPECT_EQ(Image()->Zoom(), 2);
  Wheel(60, Qt::ControlModifier);
  EXPECT_EQ(Image()->Zoom(), 3);
  Wheel(-360, Qt::ControlModifier);  // three notches: 2, 1, then one half
  EXPECT_EQ(Image()->Zoom(), -2);
  EXPECT_EQ(m_dialog.windowTitle(), "Quillet - (1/2X)");
}

TEST_F(EditorDesktopTest, DroppedFileOpensAfterTheClosingQuestion) {
  struct Case {
    bool modified;
    int answer;  // 0: no question
    bool opens;
    bool saved;  // the modified file was written back first
  };
  const Case cases[] = {
      {false, 0, true, false},
      {true, win::IDCANCEL, false, false},
      {true, win::IDNO, true, false},
      {true, win::IDYES, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.modified << " " << c.answer);
    ASSERT_TRUE(m_dialog.ShowFile(m_file));
    m_dialog.Document()->SetModifiedFlag(c.modified);
    ASSERT_TRUE(QFile::remove(m_file));  // a save of Yes writes it anew
    testsupport::ScriptedModal modal;
    if (c.answer) modal.ExpectMessage(c.answer, "has not been saved");
    Drop(m_other);
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(m_dialog.Path(), c.opens ? m_other : m_file);
    EXPECT_EQ(QFile::exists(m_file), c.saved);
    if (!c.opens) { EXPECT_TRUE(m_dialog.Document()->IsModified()); }
    if (!QFile::exists(m_file)) { ASSERT_TRUE(WriteEditorFixture(m_file)); }
  }
}

TEST_F(EditorDesktopTest, WindowHasTheProgramIconAndCanBeMaximised) {
  EXPECT_FALSE(m_dialog.windowIcon().isNull());
  EXPECT_TRUE(m_dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
  const QSize before = Image()->size();
  m_dialog.showMaximized();
  ASSERT_TRUE(QTest::qWaitFor([&] { return m_dialog.isMaximized(); }));
  const QSize grown = m_dialog.size() - m_dialog.MinimumTrackSize();
  EXPECT_EQ(Image()->size(), before + grown) << "the picture takes the room";
}

}  // namespace
