// The frame list's commands through the real window: keys with the list focused and the
// context menu; each one undone and redone, then saved with Save As, checked with giflib and
// opened again.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_window_test.h"
#include "tests/support/frame_signature.h"
#include "tests/support/giflib_file.h"
#include "tests/support/help_recorder.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <gif_lib.h>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace quillet;
using document::FrameRange;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// The fixture's frame k holds index k - 1 in every pixel.
using Frames = testsupport::FrameSignature;

Frames OfDocument(const CAGDoc& doc) {
  Frames f;
  for (const CGifNode* n : doc.FrameNodes()) {
    f.pixels.push_back(n->GetPixels()[0]);
    f.delays.push_back(n->GetDelay());
    f.disposals.push_back(n->GetDisposal());
    f.local.push_back(n->GetLocalPalette() != nullptr);
  }
  return f;
}

Frames OfFile(const QString& path) { return testsupport::FrameSignatureOfFile(path); }

const Frames kStart{{0, 1, 2}, {10, 10, 10}, {1, 1, 1}, {false, false, true}};

// How a row reaches the command: a key with the frame list focused, or the context menu.
struct Trigger {
  QKeyCombination key;
  int menuId = 0;
  QString delayFrames, delayValue;  // Set Delay's two lines; no frames: the line is checked to read `prefilled`
  QString prefilled = {};
};

class EditorFramesTest : public EditorWindowTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EditorWindowTest::SetUp());
    m_dialog.show();
    m_dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
  }

  // `given` answers what the command asks besides Set Delay's dialog; else nothing may be asked.
  void Run(const Trigger& t, testsupport::ScriptedModal* given = nullptr) {
    std::optional<testsupport::ScriptedModal> own;
    if (!given) own.emplace();
    testsupport::ScriptedModal& modal = given ? *given : *own;
    if (!t.delayValue.isEmpty()) {
      modal.ExpectDialog([&t](QWidget& w) {
        if (t.delayFrames.isEmpty()) EXPECT_EQ(w.findChild<QLineEdit*>("frames")->text(), t.prefilled);
        else w.findChild<QLineEdit*>("frames")->setText(t.delayFrames);
        w.findChild<QLineEdit*>("delay")->setText(t.delayValue);
        static_cast<QDialog&>(w).accept();
      });
    }
    if (t.menuId) {
      // The menu runs its own loop: pick the entry once it is up.
      bool picked = false;
      QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QAction* action = menu->findChild<QAction*>(QString::number(t.menuId));
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        picked = true;
      });
      emit m_dialog.FrameList()->customContextMenuRequested(QPoint(4, 4));
      EXPECT_TRUE(picked);
    } else {
      // Keys reach the list's shortcuts only in the active window (a menu closed before may
      // have left none active).
      m_dialog.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
      m_dialog.FrameList()->setFocus();
      QTest::keyClick(m_dialog.FrameList(), t.key.key(), t.key.keyboardModifiers());
    }
    EXPECT_TRUE(modal.AllUsed());
  }

  // Opens the frame list, Shift+clicks item `item` in it; the list is to stay open.
  void ShiftClickInList(int item) {
    CFrameCombo* list = m_dialog.FrameList();
    if (!list->view()->isVisible()) list->showPopup();
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QRect row = view->visualRect(view->model()->index(item, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, row.center());
    EXPECT_TRUE(view->isVisible()) << "the list stays open";
  }
  // From the frame `anchor` shown, Shift+click `shown` in the list, then close it with Esc.
  void ChooseRange(int anchor, int shown) {
    m_dialog.SwitchToFrame(anchor);
    ShiftClickInList(shown);
    QTest::keyClick(m_dialog.FrameList()->view(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_dialog.FrameList()->view()->isVisible(); }));
  }
  FrameRange Chosen() { return m_dialog.FrameList()->Selection().Range(); }

  // The window agrees with the document: the list, the frame shown, its palette.
  void ExpectWindowTrue(int item) {
    CAGDoc& doc = *m_dialog.Document();
    ASSERT_EQ(m_dialog.FrameList()->count(), doc.GetFrameCount());
    EXPECT_EQ(m_dialog.FrameList()->currentIndex(), item);
    EXPECT_EQ(m_dialog.CurrentFrame(), doc.GetFrame(item));
    EXPECT_EQ(Image()->FrameNode(), doc.GetFrame(item));
    for (int i = 0; i < doc.GetFrameCount(); ++i)
      EXPECT_TRUE(m_dialog.FrameList()->itemText(i).contains(doc.GetFrame(i)->GetName())) << i;
    // The palette window shows the frame's own palette: entry 1 is black in the global one
    // and (30, 180, 10) in the local one.
    const document::PaletteBlock* palette = doc.GetFrame(item)->GetLocalPalette();
    if (!palette) palette = doc.GetHeader()->GetPalette();
    EXPECT_EQ(m_dialog.WorkingPalette().Entries()[1].peGreen, palette->entries[1].peGreen);
    EXPECT_EQ(m_dialog.WorkingPaletteCount(),
              palette == doc.GetHeader()->GetPalette() ? doc.GetHeader()->ColorCount() : int(palette->count));
    EXPECT_EQ(m_dialog.IsItemEnabled(ID_PREVIOUS_FRAME), item > 0);
    EXPECT_EQ(m_dialog.IsItemEnabled(ID_NEXT_FRAME), item + 1 < doc.GetFrameCount());
  }
};

TEST_F(EditorFramesTest, EachCommandUndoRedoSaveAndReopen) {
  struct {
    const char* name;
    int startItem;
    Trigger trigger;
    Frames after;
    int shownAfter;
  } const cases[] = {
      {"Delete key", 1, {QKeyCombination(Qt::Key_Delete)}, {{0, 2}, {10, 10}, {1, 1}, {false, true}}, 1},
      {"menu Delete", 2, {{}, ID_FRAMES_DELETE}, {{0, 1}, {10, 10}, {1, 1}, {false, false}}, 1},
      {"Ctrl+D",
       2,
       {QKeyCombination(Qt::CTRL, Qt::Key_D)},
       {{0, 1, 2, 2}, {10, 10, 10, 10}, {1, 1, 1, 1}, {false, false, true, true}},
       3},
      {"Alt+Up",
       2,
       {QKeyCombination(Qt::ALT, Qt::Key_Up)},
       {{0, 2, 1}, {10, 10, 10}, {1, 1, 1}, {false, true, false}},
       1},
      {"Alt+Down",
       0,
       {QKeyCombination(Qt::ALT, Qt::Key_Down)},
       {{1, 0, 2}, {10, 10, 10}, {1, 1, 1}, {false, false, true}},
       1},
      {"menu Move later", 1, {{}, ID_FRAMES_MOVE_LATER}, {{0, 2, 1}, {10, 10, 10}, {1, 1, 1}, {false, true, false}}, 2},
      {"menu Reverse", 0, {{}, ID_FRAMES_REVERSE}, {{2, 1, 0}, {10, 10, 10}, {1, 1, 1}, {true, false, false}}, 2},
      {"menu Set delay, a range",
       0,
       {{}, ID_FRAMES_SET_DELAY, "2-3", "25"},
       {{0, 1, 2}, {10, 25, 25}, {1, 1, 1}, {false, false, true}},
       0},
      {"menu Set delay, scale all",
       1,
       {{}, ID_FRAMES_SET_DELAY, "all", "x0.5"},
       {{0, 1, 2}, {5, 5, 5}, {1, 1, 1}, {false, false, true}},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m_dialog.ShowFile(m_file));
    m_dialog.SwitchToFrame(c.startItem);
    ASSERT_EQ(m_dialog.FrameList()->currentIndex(), c.startItem);

    Run(c.trigger);
    CAGDoc& doc = *m_dialog.Document();
    EXPECT_EQ(OfDocument(doc), c.after);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(m_dialog.IsItemEnabled(ID_UNDO));
    {
      SCOPED_TRACE("after the command");
      ExpectWindowTrue(c.shownAfter);
    }

    ClickButton(ID_UNDO);
    EXPECT_EQ(OfDocument(doc), kStart);
    {
      SCOPED_TRACE("after undo");
      ExpectWindowTrue(c.startItem);
    }
    EXPECT_TRUE(m_dialog.IsItemEnabled(ID_REDO));
    ClickButton(ID_REDO);
    EXPECT_EQ(OfDocument(doc), c.after);
    {
      SCOPED_TRACE("after redo");
      ExpectWindowTrue(c.shownAfter);
    }

    const QString saved = m_dir.filePath(QStringLiteral("saved.gif"));
    {
      testsupport::ScriptedModal modal;
      modal.ExpectFile(saved);
      ClickButton(ID_SAVE_AS);
    }
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(OfFile(saved), c.after) << "the file holds what the editor showed";
    ASSERT_TRUE(m_dialog.ShowFile(saved));
    EXPECT_EQ(OfDocument(*m_dialog.Document()), c.after);
  }
}

TEST_F(EditorFramesTest, TheLastFrameStaysAndBadDelaysAreRefused) {
  Run({QKeyCombination(Qt::Key_Delete)});
  Run({QKeyCombination(Qt::Key_Delete)});
  ASSERT_EQ(m_dialog.Document()->GetFrameCount(), 1);
  {
    testsupport::ScriptedModal modal;
    modal.ExpectMessage(win::IDOK, QuilletString(IDS_CANNOT_DELETE_LAST_FRAME));
    m_dialog.OnCommand(ID_FRAMES_DELETE, win::BN_CLICKED);
    EXPECT_TRUE(modal.AllUsed());
  }
  EXPECT_EQ(m_dialog.Document()->GetFrameCount(), 1);
  ExpectWindowTrue(0);

  const Frames before = OfDocument(*m_dialog.Document());
  for (const char* typed : {"#0", "0", "2"}) {
    testsupport::ScriptedModal modal;
    modal.ExpectDialog([typed](QWidget& w) {
      w.findChild<QLineEdit*>("frames")->setText(QString::fromUtf8(typed));
      static_cast<QDialog&>(w).accept();
    });
    modal.ExpectMessage(win::IDOK, QString());
    m_dialog.OnCommand(ID_FRAMES_SET_DELAY, win::BN_CLICKED);
    EXPECT_TRUE(modal.AllUsed()) << typed;
  }
  EXPECT_EQ(OfDocument(*m_dialog.Document()), before);

  // F1 in Set Delay opens the manual at the frame commands; nothing changes.
  {
    base::Settings().helpFilePath = QStringLiteral(QUILLET_HELP_DIR "/Quillet.hlp");
    testsupport::HelpRecorder help;
    testsupport::ScriptedModal modal;
    modal.ExpectDialog([](QWidget& w) {
      // As under exec(): the dialog is the active window, not the editor with its own F1.
      w.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
      QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, Qt::Key_F1);
      static_cast<QDialog&>(w).reject();
    });
    m_dialog.OnCommand(ID_FRAMES_SET_DELAY, win::BN_CLICKED);
    ASSERT_EQ(help.Opened().size(), 1u);
    EXPECT_EQ(help.Opened()[0].fragment(), QStringLiteral("context-%1").arg(HID_FRAME_COMMANDS));
    EXPECT_TRUE(testsupport::PageHasAnchor(help.Opened()[0].toLocalFile(), help.Opened()[0].fragment()));
  }
  EXPECT_EQ(OfDocument(*m_dialog.Document()), before);

  // Two undos bring both deleted frames back, in their places.
  ClickButton(ID_UNDO);
  ClickButton(ID_UNDO);
  EXPECT_EQ(OfDocument(*m_dialog.Document()), kStart);
  EXPECT_FALSE(m_dialog.IsItemEnabled(ID_UNDO));
}

// The colour a row of the dropped list is painted with, beside its text.
QRgb RowColor(QAbstractItemView* view, int item) {
  const QImage shot = view->viewport()->grab().toImage();
  const QRect row = view->visualRect(view->model()->index(item, 0));
  return shot.pixel(std::min(row.right(), shot.width() - 1) - 3, row.center().y());
}

TEST_F(EditorFramesTest, ShiftClickAndShiftKeysChooseARangeThatAPlainChoiceEnds) {
  CFrameCombo* list = m_dialog.FrameList();
  QAbstractItemView* view = list->view();
  CAGDoc& doc = *m_dialog.Document();

  // In the dropped list: from frame 1 shown, Shift+click frame 2.
  ShiftClickInList(1);
  EXPECT_EQ(Chosen(), (FrameRange{0, 1}));
  EXPECT_EQ(m_dialog.CurrentFrame(), doc.GetFrame(1)) << "the frame clicked is shown";
  EXPECT_EQ(RowColor(view, 0), RowColor(view, 1)) << "both chosen rows are marked";
  EXPECT_NE(RowColor(view, 1), RowColor(view, 2)) << "the row not chosen is not";

  // Keys in the open list grow and shrink it from the same anchor.
  QTest::keyClick(view, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Chosen(), (FrameRange{0, 2}));
  EXPECT_EQ(m_dialog.CurrentFrame(), doc.GetFrame(2));
  QTest::keyClick(view, Qt::Key_Up, Qt::ShiftModifier);
  EXPECT_EQ(Chosen(), (FrameRange{0, 1}));
  EXPECT_TRUE(view->isVisible());

  // Esc closes the list and keeps the choice; the closed list names it.
  QTest::keyClick(view, Qt::Key_Escape);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }));
  EXPECT_EQ(Chosen(), (FrameRange{0, 1}));
  EXPECT_EQ(list->ClosedText(), QStringLiteral("1 - 2 (2 frames)"));
  ExpectWindowTrue(1);

  // With the closed list focused: Shift+End to the last frame, Shift+Home back past the anchor.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(Chosen(), (FrameRange{0, 2}));
  EXPECT_EQ(list->currentIndex(), 2);
  QTest::keyClick(list, Qt::Key_Home, Qt::ShiftModifier);
  EXPECT_EQ(Chosen(), (FrameRange{0, 0}));

  // A plain click in the list chooses that frame alone and closes the list.
  ShiftClickInList(2);
  EXPECT_EQ(Chosen(), (FrameRange{0, 2}));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                    view->visualRect(view->model()->index(1, 0)).center());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }));
  EXPECT_EQ(Chosen(), (FrameRange{1, 1}));
  EXPECT_EQ(list->ClosedText(), list->itemText(1));
  ExpectWindowTrue(1);

  // So do the plain keys and the Previous/Next buttons.
  ChooseRange(0, 2);
  ClickButton(ID_PREVIOUS_FRAME);
  EXPECT_EQ(Chosen(), (FrameRange{1, 1}));
  ChooseRange(0, 2);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Up);
  EXPECT_EQ(Chosen(), (FrameRange{1, 1}));
  EXPECT_FALSE(doc.IsModified()) << "choosing frames changes nothing";
}

TEST_F(EditorFramesTest, RangeCommandsUndoRedoAndSave) {
  struct {
    const char* name;
    int anchor, shown;  // the range chosen: from the frame shown, Shift+click
    Trigger trigger;
    Frames after;
    int shownAfter;
    FrameRange chosenAfter;
  } const cases[] = {
      {"Delete key", 0, 1, {QKeyCombination(Qt::Key_Delete)}, {{2}, {10}, {1}, {true}}, 0, {0, 0}},
      {"menu Delete", 2, 1, {{}, ID_FRAMES_DELETE}, {{0}, {10}, {1}, {false}}, 0, {0, 0}},
      // The frame shown stays shown at its new place; the range stays chosen.
      {"menu Reverse",
       1,
       2,
       {{}, ID_FRAMES_REVERSE},
       {{0, 2, 1}, {10, 10, 10}, {1, 1, 1}, {false, true, false}},
       1,
       {1, 2}},
      {"menu Set delay, the range filled in",
       0,
       1,
       {{}, ID_FRAMES_SET_DELAY, "", "25", "1-2"},
       {{0, 1, 2}, {25, 25, 10}, {1, 1, 1}, {false, false, true}},
       1,
       {0, 1}},
      {"Alt+Down moves the block",
       0,
       1,
       {QKeyCombination(Qt::ALT, Qt::Key_Down)},
       {{2, 0, 1}, {10, 10, 10}, {1, 1, 1}, {true, false, false}},
       2,
       {1, 2}},
      {"menu Move earlier moves the block",
       2,
       1,
       {{}, ID_FRAMES_MOVE_EARLIER},
       {{1, 2, 0}, {10, 10, 10}, {1, 1, 1}, {false, true, false}},
       0,
       {0, 1}},
      {"Ctrl+D copies the block after it",
       1,
       2,
       {QKeyCombination(Qt::CTRL, Qt::Key_D)},
       {{0, 1, 2, 1, 2}, {10, 10, 10, 10, 10}, {1, 1, 1, 1, 1}, {false, false, true, false, true}},
       4,
       {3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m_dialog.ShowFile(m_file));
    ChooseRange(c.anchor, c.shown);
    ASSERT_EQ(Chosen(), (FrameRange{std::min(c.anchor, c.shown), std::max(c.anchor, c.shown)}));

    Run(c.trigger);
    CAGDoc& doc = *m_dialog.Document();
    EXPECT_EQ(OfDocument(doc), c.after);
    {
      SCOPED_TRACE("after the command");
      ExpectWindowTrue(c.shownAfter);
      EXPECT_EQ(Chosen(), c.chosenAfter);
    }
    ClickButton(ID_UNDO);
    EXPECT_EQ(OfDocument(doc), kStart) << "one undo step";
    {
      SCOPED_TRACE("after undo");
      ExpectWindowTrue(c.shown);
    }
    ClickButton(ID_REDO);
    EXPECT_EQ(OfDocument(doc), c.after);
    {
      SCOPED_TRACE("after redo");
      ExpectWindowTrue(c.shownAfter);
    }

    const QString saved = m_dir.filePath(QStringLiteral("range.gif"));
    {
      testsupport::ScriptedModal modal;
      modal.ExpectFile(saved);
      ClickButton(ID_SAVE_AS);
    }
    EXPECT_EQ(OfFile(saved), c.after) << "the file holds what the editor showed";
  }
}

TEST_F(EditorFramesTest, EveryFrameChosenCannotBeDeletedAndARangeIsExported) {
  ChooseRange(0, 2);
  {
    // The menu offers no Delete; the key says why, as for the last frame.
    bool looked = false;
    QTimer::singleShot(0, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      QAction* remove = menu->findChild<QAction*>(QString::number(ID_FRAMES_DELETE));
      EXPECT_FALSE(remove->isEnabled());
      EXPECT_EQ(remove->text(), QuilletString(IDS_FRAMES_DELETE_RANGE)) << "named for several frames";
      EXPECT_FALSE(menu->findChild<QAction*>(QString::number(ID_FRAMES_MOVE_LATER))->isEnabled());
      looked = true;
      menu->close();
    });
    emit m_dialog.FrameList()->customContextMenuRequested(QPoint(4, 4));
    EXPECT_TRUE(looked);
    testsupport::ScriptedModal modal;
    modal.ExpectMessage(win::IDOK, QuilletString(IDS_CANNOT_DELETE_LAST_FRAME));
    Run({QKeyCombination(Qt::Key_Delete)}, &modal);
  }
  EXPECT_EQ(OfDocument(*m_dialog.Document()), kStart);
  EXPECT_FALSE(m_dialog.IsItemEnabled(ID_UNDO));

  // Export offers the frames chosen and writes those alone.
  ChooseRange(1, 2);
  const QString folder = m_dir.filePath(QStringLiteral("png"));
  testsupport::ScriptedModal modal;
  modal.ExpectDialog([](QWidget& w) {
    auto* chosen = w.findChild<QRadioButton*>(QStringLiteral("current"));
    EXPECT_TRUE(chosen->text().contains(QStringLiteral("2-3"))) << chosen->text().toStdString();
    EXPECT_TRUE(chosen->isChecked());
    static_cast<QDialog&>(w).accept();
  });
  modal.ExpectFile(folder);
  Run({{}, ID_FRAMES_EXPORT_PNG}, &modal);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"frame-002.png", "frame-003.png"}));
  EXPECT_EQ(Chosen(), (FrameRange{1, 2})) << "exporting keeps the choice";
}

}  // namespace
