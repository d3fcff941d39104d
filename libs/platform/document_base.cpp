#include "libs/platform/document_base.h"

#include "libs/platform/paths.h"

#include <QFileInfo>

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

QString CDocument::GetTitle() const { return m_pathName.isEmpty() ? QString() : QFileInfo(m_pathName).fileName(); }

}  // namespace platform
