/*
 * Both forms work on the path's text: links are not resolved, the file need not exist, and an
 * absolute `path` ignores the folder.
 */
#include "libs/platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QString AbsolutePath(const QString& path) {
  if (path.isEmpty()) return path;
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString AbsolutePath(const QString& path, const QString& base) {
  if (path.isEmpty()) return path;
  return QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

}  // namespace platform
