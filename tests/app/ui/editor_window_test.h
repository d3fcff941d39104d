#pragma once
// The fixtures the editor's window tests derive from: a folder of the test's own holding its
// settings and the animation it starts from, and, for most, the main window showing that file.
#include "libs/dialogs/modal.h"
#include "quillet/app/ui/editor_dlg.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "tests/app/ui/editor_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

// Fresh settings stored in the test's folder, and the animation written there (by default the
// one of editor_fixture.h, as anim.gif). The test makes its own windows.
class EditorFileTest : public ::testing::Test {
 protected:
  explicit EditorFileTest(const QString& fileName = QStringLiteral("anim.gif")) : m_file(m_dir.filePath(fileName)) {}

  void SetUp() override {
    UseFreshEditorSettings(m_dir.path());
    ASSERT_TRUE(WriteFixture(m_file));
  }
  void TearDown() override { DropEditorSettings(); }

  // Writes the animation the test starts from; a test that needs another one says so here.
  virtual bool WriteFixture(const QString& path) { return WriteEditorFixture(path); }

  QTemporaryDir m_dir;
  QString m_file;
};

// The same with the main window created and showing the file.
class EditorWindowTest : public EditorFileTest {
 protected:
  using EditorFileTest::EditorFileTest;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EditorFileTest::SetUp());
    ASSERT_TRUE(m_dialog.Create());
    ASSERT_TRUE(m_dialog.ShowFile(m_file));
  }

  // Clicks a control of the window with the mouse.
  void ClickButton(int id) { QTest::mouseClick(m_dialog.GetDlgItem(id), Qt::LeftButton); }
  CImageEditWnd* Image() { return m_dialog.ImageWindow(); }

  CEditorDlg m_dialog;
};

// A modal UI that stands in for the installed one while it lives, for runs over many files
// that answer whatever comes up instead of following a script. Unless it says otherwise the
// file dialogs, the colour and the font choosers are cancelled.
class StandInModal : public dialogs::ModalUi {
 public:
  StandInModal() : m_previous(&dialogs::Modal()) { dialogs::SetModalUi(this); }
  ~StandInModal() override { dialogs::SetModalUi(m_previous); }
  StandInModal(const StandInModal&) = delete;
  StandInModal& operator=(const StandInModal&) = delete;

  std::optional<dialogs::FileDialogResult> FileDialog(const dialogs::FileDialogRequest&) override { return {}; }
  std::optional<uint32_t> ChooseColor(QWidget*, uint32_t) override { return {}; }
  bool ChooseFont(QWidget*, dialogs::FontChoice&) override { return false; }

 private:
  dialogs::ModalUi* m_previous;
};
