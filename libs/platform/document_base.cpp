/*
 * Resets a document through its DeleteContents override first, so a modified flag set there is
 * still cleared.
 */
#include "libs/platform/document_base.h"

#include "libs/platform/paths.h"

namespace platform {

void CDocument::OnNewDocument() {
  DeleteContents();
  m_modified = false;
  m_pathName.clear();
}

void CDocument::SetPathName(const QString& path, bool) {
  m_pathName = AbsolutePath(path);
  UpdateTitle();
}

}  // namespace platform
