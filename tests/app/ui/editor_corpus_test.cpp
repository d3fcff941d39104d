// Every file of the corpus either opens in the editor or is reported, and the window stays
// usable afterwards (skipped without QUILLET_CORPUS).
#include "quillet/app/ui/editor_dlg.h"

#include "libs/dialogs/modal.h"
#include "libs/platform/win_types.h"
#include "libs/settings/settings_store.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_window_test.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

using namespace quillet;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// Answers OK to every box and counts them: a broken file may well be reported.
class AcceptingModal : public StandInModal {
 public:
  int MessageBox(QWidget*, const QString&, const QString&, unsigned) override {
    ++boxes;
    return win::IDOK;
  }
  int boxes = 0;
};

TEST(EditorCorpus, EveryFileOpensOrIsReportedAndTheWindowGoesOn) {
  const QString corpus = qEnvironmentVariable("QUILLET_CORPUS");
  if (corpus.isEmpty()) GTEST_SKIP() << "QUILLET_CORPUS is not set";
  QTemporaryDir dir;
  settings::SetRegistryFile(dir.filePath("registry.json"));
  base::ResetSettingsToDefaults();
  CEditorDlg dialog;
  ASSERT_TRUE(dialog.Create());
  int opened = 0, refused = 0;
  for (const char* sub : {"real", "malformed"}) {
    const QDir folder(corpus + "/" + sub);
    for (const QString& name : folder.entryList({"*.gif"}, QDir::Files)) {
      AcceptingModal modal;
      const bool ok = dialog.ShowFile(folder.filePath(name));
      if (ok) {
        ++opened;
        // Step through every frame and back, as a user would.
        for (int i = 0; i < dialog.FrameList()->count(); ++i) dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);
        dialog.Notify(ID_PREVIOUS_FRAME, win::BN_CLICKED);
        dialog.Notify(ID_ZOOM_OUT, win::BN_CLICKED);
        dialog.Notify(ID_ACTUAL_SIZE, win::BN_CLICKED);
      } else {
        ++refused;
        EXPECT_GT(modal.boxes, 0) << name.toStdString() << " was refused without a word";
      }
      if (std::string(sub) == "real") {
        EXPECT_TRUE(ok) << name.toStdString();
      }
    }
  }
  EXPECT_GT(opened, 0);
  settings::SetRegistryFile(QString());
}

}  // namespace
