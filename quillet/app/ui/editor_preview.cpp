#include "quillet/app/ui/editor_preview.h"

#include "libs/files/temp_files.h"
#include "quillet/app/editor/editor_saves.h"
#include "quillet/base/helpers.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/preview/ui/preview_entry.h"

void PreviewDocument(QWidget* owner, CAGDoc& doc, editor::CEditorSaves& saves) {
  // Held while the preview plays (the save hands the hold on to the file it writes), so an
  // editor started meanwhile does not take it for a left-over of a killed run.
  files::HeldTempFile temp(base::TemporaryFolder(base::Settings().saveDir), QStringLiteral("fdx"));
  const QString& path = temp.Path();
  uint32_t size = 0;
  if (!path.isEmpty() && saves.Save(doc, path, /*preview=*/true) && base::FileExists(path, &size) && size > 0)
    preview::RunPreview(owner, path, int(size));
}
