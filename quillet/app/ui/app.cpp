#include "quillet/app/ui/app.h"

#include "libs/common/ui/move_window.h"
#include "libs/common/ui/zeph_icon_btn.h"
#include "libs/dialogs/modal.h"
#include "libs/dialogs/ui/dialog_base.h"
#include "libs/dialogs/ui/qt_modal.h"
#include "libs/files/atomic_file.h"
#include "libs/files/temp_files.h"
#include "libs/platform/win_types.h"
#include "libs/settings/settings_store.h"
#include "quillet/app/ui/editor_dlg.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/resources/images/bitmaps.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <QPixmap>
#include <QTimer>

void editor::InstallDialogHelp() {
  dialogs::SetDialogHelpResolver([](int templateId) -> std::optional<dialogs::DialogHelp> {
    const int context = base::HelpContextOfDialog(templateId);
    if (context == 0) return std::nullopt;
    return dialogs::DialogHelp{base::Settings().helpFilePath, context};
  });
}

int InitInstance(const QString& path) {
  quillet::InstallQuilletStrings();
  dialogs::InstallQtPlatform();
  editor::InstallDialogHelp();
  common::SetIconBitmapLoader(&quillet::LoadBitmapResource);
  dialogs::SetIconButtonFactory(&common::CreateZephIconBtn);
  dialogs::SetCentringHook([](QWidget* window, QWidget* owner) { common::zephMoveWindow(window, owner, 1); });
  // Undo files (fdu), optimiser files (fdx) and size-measuring folders (fdo-) of earlier runs
  // that were killed.
  files::RemoveStaleTempFiles(platform::GetTempPath(), {QStringLiteral("fdu"), QStringLiteral("fdx")});
  files::RemoveStaleTempFolders(platform::GetTempPath(), QStringLiteral("fdo-"));
  const settings::StoreProblemHandler tell = [](const QString& message) {
    dialogs::Modal().MessageBox(nullptr, message, QuilletString(quillet::IDS_APP_TITLE), win::MB_ICONEXCLAMATION);
  };
  settings::SetStoreProblemHandler(tell);
  files::SetSaveNoticeHandler(tell);
  files::FinishInterruptedRewrites();  // said in a box each, like the store's problems
  dialogs::SetOutOfMemoryHook([](QWidget* owner) {
    base::ReportError(
        owner, {.id = quillet::IDS_INSUFFICIENT_MEMORY, .module = errloc::kModuleFile, .location = errloc::kLocOpen});
  });
  base::LoadSettings();
  base::Settings().saveComments = true;
  {
    CEditorDlg dialog(path);
    // QUILLET_GRAB=out.png: save a picture of the window once it is up, then close it
    // (how the screenshots of the documentation are made).
    const QString grab = qEnvironmentVariable("QUILLET_GRAB");
    if (!grab.isEmpty()) {
      QTimer::singleShot(300, &dialog, [&dialog, grab] {
        dialog.grab().save(grab);
        dialog.EndDialog(2);
      });
    }
    // A document that cannot even be made empty (no memory) ends the program at once,
    // without writing the settings.
    if (dialog.DoModal() == CAGDoc::kExitNoDefaultDocument) return CAGDoc::kExitNoDefaultDocument;
  }
  base::SaveSettings();
  return 0;
}
