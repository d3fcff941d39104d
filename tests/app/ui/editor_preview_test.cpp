// The Preview command: the document saved quietly to a temporary file, played, removed.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/common/format_thousands.h"
#include "libs/platform/win_types.h"
#include "quillet/document/ag_doc.h"
#include "quillet/preview/preview_file.h"
#include "quillet/preview/ui/preview_dlg.h"
#include "quillet/preview/ui/preview_entry.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_fixture.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace quillet;

namespace {
// Built during static initialization, so the string installer is registered before a test creates
// an editor.
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

TEST(EditorPreview, PlaysAQuietTemporaryCopyAndRemovesItWhateverHappens) {
  QTemporaryDir dir;
  UseFreshEditorSettings(dir.path());
  const QString source = dir.filePath("anim.gif");
  ASSERT_TRUE(WriteEditorFixture(source));
  QTemporaryDir temp;  // the system's temporary folder for this test
  // On Unix, Qt reads its temporary folder from TMPDIR. Pointing it at a fresh folder means the
  // fdx* listings below see only copies made by this test.
  const QByteArray oldTmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", temp.path().toUtf8());
  const struct {
    const char* name;
    int saveFailAt, loadFailAt;
    bool opens;  // the dialog came up
    int boxes;   // messages shown (one styled box over the editor)
  } cases[] = {
      {"played", -1, -1, true, 0}, {"file cannot be loaded", -1, 0, false, 1}, {"save fails", 0, -1, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CEditorDlg editor;
    ASSERT_TRUE(editor.Create());
    ASSERT_TRUE(editor.ShowFile(source));
    // Marked as modified beforehand, so the last check of the pass can tell whether the preview
    // cleared the flag.
    editor.Document()->SetModifiedFlag(true);
    testsupport::ScriptedModal modal;
    // One answer is queued for each expected box, and AllUsed below fails if a queued box never
    // came up.
    for (int i = 0; i < c.boxes; ++i) modal.ExpectMessage(win::IDOK);
    bool opened = false;
    // The first callback acts as the user while the dialog is up, and its return value is the
    // dialog's result. The second gets the dialog early enough to make loading fail, and in that
    // case the first is not run and opened stays false.
    preview::SetPreviewDriver(
        [&](CPreviewDlg& preview) {
          opened = true;
          // The copy is there while the dialog runs, and is what the document holds.
          EXPECT_EQ(preview.File().FrameCount(), 3);
          const QStringList copies = QDir(temp.path()).entryList({"fdx*"}, QDir::Files);
          EXPECT_EQ(copies.size(), 1);
          // Leaves early because copies[0] below needs an entry.
          if (copies.size() != 1) return int(win::IDCANCEL);
          QString size = QString::number(QFileInfo(temp.filePath(copies[0])).size());
          FormatThousands(size);
          EXPECT_EQ(preview.GetItemText(IDC_PREVIEW_FILE_SIZE), size + " Bytes");
          return int(win::IDOK);
        },
        [&](CPreviewDlg& preview) { preview.File().SetMakeFailAt(c.loadFailAt); });
    editor.Document()->SetSaveAllocFailAt(c.saveFailAt);
    editor.Notify(ID_PREVIEW, win::BN_CLICKED);
    editor.Document()->SetSaveAllocFailAt(-1);
    // The callbacks hold references to opened and c, which end with this pass, so the driver is
    // removed first.
    preview::SetPreviewDriver(nullptr);
    EXPECT_EQ(opened, c.opens);
    EXPECT_TRUE(modal.AllUsed());
    EXPECT_TRUE(QDir(temp.path()).entryList({"fdx*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(editor.Document()->IsModified());  // a preview is no save
  }
  qputenv("TMPDIR", oldTmp);
  DropEditorSettings();
}

}  // namespace
