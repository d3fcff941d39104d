/*
 * Finds the temporary folder and creates uniquely named files there or elsewhere, returning an
 * empty string on failure.
 */
#include "libs/platform/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <unistd.h>

namespace platform {

QString GetTempPath() {
  QString dir = qEnvironmentVariable("TMPDIR");
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = QStringLiteral("/tmp");
  if (!QFileInfo(dir).isDir()) return {};
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

QString GetTempFileName(const QString& folder, const QString& prefix) {
  QString base = folder.isEmpty() ? QStringLiteral(".") : folder;
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  QByteArray pattern = QFile::encodeName(base + prefix.left(3) + QStringLiteral("XXXXXX.tmp"));
  // Replaces the six X's in pattern itself, which then holds the real name. The 4 is the length of
  // ".tmp".
  int fd = mkstemps(pattern.data(), 4);
  if (fd < 0) return {};
  ::close(fd);
  return QFile::decodeName(pattern);
}

}  // namespace platform
