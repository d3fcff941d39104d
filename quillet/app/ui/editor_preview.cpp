#include "quillet/app/ui/editor_preview.h"

#include "libs/platform/temp_files.h"
#include "quillet/app/editor/editor_saves.h"
#include "quillet/base/helpers.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/preview/ui/preview_entry.h"

#include <QFile>

void PreviewDocument(QWidget* owner, CAGDoc& doc, editor::CEditorSaves& saves) {
  const QString path = platform::GetTempFileName(TemporaryFolder(Settings().saveDir), QStringLiteral("fdx"));
  uint32_t size = 0;
  if (!path.isEmpty() && saves.Save(doc, path, /*preview=*/true) && FileExists(path, &size) && size > 0)
    RunPreview(owner, path, int(size));
  if (!path.isEmpty()) QFile::remove(path);
}
