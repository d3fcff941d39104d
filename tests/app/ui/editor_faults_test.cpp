// What a new user trips over, through the real window: relative paths, files that end early,
// deep folders, the empty picture, the wait cursor.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/wait_cursor.h"
#include "libs/platform/win_types.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_window_test.h"
#include "tests/support/files.h"
#include "tests/support/gif_builder.h"
#include "tests/support/scripted_modal.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace quillet;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

class EditorFaultsTest : public EditorFileTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EditorFileTest::SetUp());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("elsewhere"));
  }
  void TearDown() override {
    QDir::setCurrent(m_startFolder);
    EditorFileTest::TearDown();
  }
  QString m_startFolder = QDir::currentPath();
};

// However the path came in relative, the window shows it in full, and after the Open dialog
// moved the current folder (cancelled, with "OpenDir" elsewhere) Yes at the closing question
// saves the user's own file.
TEST_F(EditorFaultsTest, RelativePathsBecomeFullAndTheClosingSaveWritesTheUsersFile) {
  enum class Via { CommandLine, ShowFile, SaveAs };
  for (Via via : {Via::CommandLine, Via::ShowFile, Via::SaveAs}) {
    SCOPED_TRACE(int(via));
    QDir::setCurrent(m_dir.path());
    const QString target = via == Via::SaveAs ? m_dir.filePath("saved.gif") : m_file;
    QFile::remove(m_dir.filePath("saved.gif"));
    CEditorDlg dialog(via == Via::CommandLine ? QStringLiteral("anim.gif") : QString());
    ASSERT_TRUE(dialog.Create());
    QCoreApplication::processEvents();  // a command-line file opens once the window is up
    if (via != Via::CommandLine) {
      ASSERT_TRUE(dialog.ShowFile(QStringLiteral("./anim.gif")));
    }
    if (via == Via::SaveAs) {
      testsupport::ScriptedModal modal;
      modal.ExpectFile(QStringLiteral("saved.gif"), true);
      dialog.Notify(ID_SAVE_AS, win::BN_CLICKED);
    }
    ASSERT_NE(dialog.Document(), nullptr);
    EXPECT_EQ(dialog.GetItemText(IDC_FILE_NAME), target);
    EXPECT_EQ(dialog.Document()->GetPathName(), target);

    base::Settings().openDir = m_dir.filePath("elsewhere");
    {
      testsupport::ScriptedModal modal;
      modal.ExpectFile(QString());  // cancelled
      dialog.Notify(ID_OPEN, win::BN_CLICKED);
    }
    ASSERT_EQ(QDir::currentPath(), m_dir.filePath("elsewhere"));
    dialog.CurrentFrame()->GetPixels()[0] = 3;
    dialog.Document()->SetModifiedFlag(true);
    {
      testsupport::ScriptedModal modal;
      modal.ExpectMessage(win::IDYES, target);
      dialog.Notify(win::IDCANCEL, win::BN_CLICKED);
    }
    CAGDoc saved;
    ASSERT_TRUE(testsupport::Shown(saved.OnOpenDocument(target)));
    EXPECT_EQ(saved.GetFrame(0)->GetPixels()[0], 3) << "the user's file holds the change";
    EXPECT_TRUE(QDir(m_dir.filePath("elsewhere")).entryList(QDir::Files).isEmpty()) << "no file in the other folder";
    WriteEditorFixture(m_file);
  }
}

// A file cut short opens with its complete frames and one box; Save As writes a whole file.
TEST_F(EditorFaultsTest, FileEndingEarlyOpensWithOneNoticeAndSavesWhole) {
  const QByteArray whole = testsupport::ReadWholeFile(m_file);
  const QString cut = testsupport::WriteWholeFile(m_dir.filePath("cut.gif"), whole.left(whole.size() - 1));
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  {
    testsupport::ScriptedModal modal;
    modal.ExpectFile(cut);
    modal.ExpectMessage(win::IDOK, "is damaged");
    dialog.Notify(ID_OPEN, win::BN_CLICKED);
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_EQ(modal.Messages().size(), 1u) << "told once";
  }
  ASSERT_NE(dialog.Document(), nullptr);
  EXPECT_EQ(dialog.FrameList()->count(), 3);
  const QString repaired = m_dir.filePath("repaired.gif");
  {
    testsupport::ScriptedModal modal;
    modal.ExpectFile(repaired, true);
    dialog.Notify(ID_SAVE_AS, win::BN_CLICKED);
  }
  CAGDoc again;
  ASSERT_TRUE(testsupport::Shown(again.OnOpenDocument(repaired)));  // no box: the scripted seam would fail on one
  EXPECT_FALSE(again.OpenedCutShort());
  EXPECT_EQ(again.GetFrameCount(), 3);
  // Named on the command line, the notice stands over the main window once it is up.
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK, "is damaged");
  CEditorDlg started(cut);
  ASSERT_TRUE(started.Create());
  EXPECT_TRUE(started.isVisible());
  EXPECT_TRUE(modal.Messages().empty()) << "no box before the window is up";
  QCoreApplication::processEvents();
  EXPECT_TRUE(modal.AllUsed());
  ASSERT_EQ(modal.Messages().size(), 1u);
  EXPECT_EQ(modal.Messages()[0].owner, &started);
  EXPECT_EQ(started.FrameList()->count(), 3);
}

// A refused file says why in the same box, under the program's message; the document shown
// before stays.
TEST_F(EditorFaultsTest, RefusedOpenSaysWhy) {
  using namespace gifbytes;
  const QByteArray one = Gif(Screen(4, 4, 2) + Image({}));
  const struct Case {
    const char* name;
    QByteArray bytes;
    const char* cause;
  } cases[] = {
      {"text", "just some words\n", "\nThe file is not a GIF image."},
      {"empty", QByteArray(), "\nThe file is empty."},
      {"header only", Screen(4, 4, 2), "\nThe file is cut short after its header: no frame could be read."},
      {"no row decodes", one.left(one.size() - 6), "\nThe file is cut short after its header"},
      {"frame too large", Gif(Screen(4, 4, 2) + ImageHeader(20000, 20000) + char(2) + SubBlocks(Lzw({0, 0}, 2))),
       "\nFrame 1 is 20000 x 20000 pixels; a frame may have at most 268,435,456 pixels."},
  };
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  ASSERT_TRUE(dialog.ShowFile(m_file));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString bad = testsupport::WriteWholeFile(m_dir.filePath("bad.gif"), c.bytes);
    testsupport::ScriptedModal modal;
    modal.ExpectFile(bad);
    modal.ExpectMessage(win::IDOK, "Unable to open the file");
    dialog.Notify(ID_OPEN, win::BN_CLICKED);
    ASSERT_TRUE(modal.AllUsed());
    const QString text = modal.Messages().at(0).text;
    EXPECT_TRUE(text.contains(c.cause)) << text.toStdString();
    EXPECT_EQ(dialog.Document()->GetPathName(), m_file);
    EXPECT_EQ(dialog.FrameList()->count(), 3);
  }
}

// Paths past the classic 260 characters open through the Open dialog and save through Save As.
TEST_F(EditorFaultsTest, DeepFolderPathsOpenAndSave) {
  QString deep = m_dir.path();
  while (deep.size() < 400) deep += QStringLiteral("/a-rather-long-folder-name-for-testing");
  ASSERT_TRUE(QDir().mkpath(deep));
  const QString file = deep + QStringLiteral("/deep.gif");
  ASSERT_TRUE(QFile::copy(m_file, file));
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  {
    testsupport::ScriptedModal modal;
    modal.ExpectFile(file);
    dialog.Notify(ID_OPEN, win::BN_CLICKED);
  }
  ASSERT_NE(dialog.Document(), nullptr);
  EXPECT_EQ(dialog.GetItemText(IDC_FILE_NAME), file);
  const QString out = deep + QStringLiteral("/saved-with-a-long-name-too.gif");
  {
    testsupport::ScriptedModal modal;
    modal.ExpectFile(out, true);
    dialog.Notify(ID_SAVE_AS, win::BN_CLICKED);
    EXPECT_EQ(modal.LastFileRequest().initialPath, file) << "the dialog starts from the whole path";
  }
  EXPECT_EQ(dialog.GetItemText(IDC_FILE_NAME), out);
  EXPECT_TRUE(QFile::exists(out));
}

// Without pixels to show the picture is the dialog's face colour, not black.
TEST_F(EditorFaultsTest, EmptyPictureShowsTheFaceColor) {
  // A whole file without an image (our own writers refuse to make one, other programs may).
  const QString noFrames =
      testsupport::WriteWholeFile(m_dir.filePath("no-frames.gif"), gifbytes::Gif(gifbytes::Screen(8, 6, 1)));
  for (const bool withFile : {false, true}) {
    SCOPED_TRACE(withFile);
    CEditorDlg dialog;
    ASSERT_TRUE(dialog.Create());
    if (withFile) {
      ASSERT_TRUE(dialog.ShowFile(noFrames));
      ASSERT_EQ(dialog.FrameList()->count(), 0);
    }
    QWidget* port = dialog.ImageWindow()->viewport();
    const QImage picture = port->grab().toImage();
    const QRgb face = port->palette().color(QPalette::Button).rgb();
    int other = 0;
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) other += picture.pixel(x, y) != face;
    EXPECT_EQ(other, 0);
  }
}

// Opening and saving show the wait cursor and take it away.
struct WaitCount {
  static inline int shown = 0, restored = 0;
  static void Show() { ++shown; }
  static void Restore() { ++restored; }
};

TEST_F(EditorFaultsTest, LongStepsShowTheWaitCursorAndEndIt) {
  platform::SetWaitCursorHooks({&WaitCount::Show, &WaitCount::Restore});
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  struct Step {
    const char* name;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"open",
       [&] {
         testsupport::ScriptedModal modal;
         modal.ExpectFile(m_file);
         dialog.Notify(ID_OPEN, win::BN_CLICKED);
       }},
      {"save as",
       [&] {
         testsupport::ScriptedModal modal;
         modal.ExpectFile(m_dir.filePath("out.gif"), true);
         dialog.Notify(ID_SAVE_AS, win::BN_CLICKED);
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    WaitCount::shown = WaitCount::restored = 0;
    step.run();
    EXPECT_GE(WaitCount::shown, 1);
    EXPECT_EQ(WaitCount::restored, WaitCount::shown);
    EXPECT_EQ(platform::WaitCursorDepth(), 0);
  }
  platform::SetWaitCursorHooks({});
}

}  // namespace
