#include "libs/platform/document_base.h"

#include "libs/platform/paths.h"

namespace platform {

bool CDocument::OnNewDocument() {
  DeleteContents();
  m_modified = false;
  m_pathName.clear();
  return true;
}

bool CDocument::OnOpenDocument(const QString&) { return false; }

void CDocument::SetPathName(const QString& path, bool) {
  m_pathName = AbsolutePath(path);
  UpdateTitle();
}

}  // namespace platform
