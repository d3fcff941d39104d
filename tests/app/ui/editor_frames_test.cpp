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
#include "tests/support/giflib_file.h"
#include "tests/support/help_recorder.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <gif_lib.h>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace quillet;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// Per frame: the index every pixel holds (the fixture's frame k holds k - 1), the delay, the
// disposal and whether it has a local palette.
struct Frames {
  std::vector<int> pixels, delays, disposals;
  std::vector<bool> local;
  bool operator==(const Frames&) const = default;
};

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

Frames OfFile(const QString& path) {
  Frames f;
  const testsupport::GifPtr file = testsupport::ReadBack(path);
  if (!file) return f;
  GifFileType* gif = file.get();
  for (int i = 0; i < gif->ImageCount; ++i) {
    GraphicsControlBlock gcb{};
    DGifSavedExtensionToGCB(gif, i, &gcb);
    f.pixels.push_back(gif->SavedImages[i].RasterBits[0]);
    f.delays.push_back(gcb.DelayTime);
    f.disposals.push_back(gcb.DisposalMode);
    f.local.push_back(gif->SavedImages[i].ImageDesc.ColorMap != nullptr);
  }
  return f;
}

const Frames kStart{{0, 1, 2}, {10, 10, 10}, {1, 1, 1}, {false, false, true}};

// How a row reaches the command: a key with the frame list focused, or the context menu.
struct Trigger {
  QKeyCombination key;
  int menuId = 0;
  QString delayFrames, delayValue;  // Set Delay's two lines
};

class EditorFramesTest : public EditorWindowTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EditorWindowTest::SetUp());
    m_dialog.show();
    m_dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
  }

  void Run(const Trigger& t) {
    testsupport::ScriptedModal modal;
    if (!t.delayValue.isEmpty()) {
      modal.ExpectDialog([&t](QWidget& w) {
        w.findChild<QLineEdit*>("frames")->setText(t.delayFrames);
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

}  // namespace
