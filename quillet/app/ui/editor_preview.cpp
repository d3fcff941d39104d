#include "quillet/app/ui/editor_preview.h"

#include "libs/files/temp_files.h"
#include "quillet/app/editor/editor_saves.h"
#include "quillet/base/helpers.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/preview/ui/preview_entry.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

void PreviewDocument(QWidget* owner, CAGDoc& doc, editor::CEditorSaves& saves) {
  const QString path = platform::GetTempFileName(TemporaryFolder(Settings().saveDir), QStringLiteral("fdx"));
  uint32_t size = 0;
  if (!path.isEmpty() && saves.Save(doc, path, /*preview=*/true) && FileExists(path, &size) && size > 0) {
    // Held while the preview plays, so an editor started meanwhile does not take it for a
    // left-over of a killed run.
    const int held = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    platform::HoldTempFile(held);
    RunPreview(owner, path, int(size));
    if (held >= 0) ::close(held);
  }
  if (!path.isEmpty()) QFile::remove(path);
}
