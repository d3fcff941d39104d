#include "libs/platform/paths.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

bool PathFits(const QString& path) { return path.toUtf8().size() < kPathMaxBytes; }

QString AbsolutePath(const QString& path) {
  if (path.isEmpty()) return path;
  return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QString AbsolutePath(const QString& path, const QString& base) {
  if (path.isEmpty()) return path;
  return QDir::cleanPath(QDir(base).absoluteFilePath(path));
}

}  // namespace platform
