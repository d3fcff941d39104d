#include "libs/files/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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
  int fd = mkstemps(pattern.data(), 4);
  if (fd < 0) return {};
  ::close(fd);
  return QFile::decodeName(pattern);
}

bool HoldTempFile(int fd) { return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

int RemoveStaleTempFiles(const QString& folder, const QStringList& prefixes) {
  QStringList patterns;
  for (const QString& prefix : prefixes) patterns << prefix.left(3) + QStringLiteral("??????.tmp");
  return RemoveUnheldFiles(folder, [&](const QString& name) { return QDir::match(patterns, name); });
}

int RemoveUnheldFiles(const QString& folder, const std::function<bool(const QString&)>& matches) {
  if (folder.isEmpty()) return 0;
  const QDir dir(folder);
  int removed = 0;
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!matches(name)) continue;
    const QByteArray path = QFile::encodeName(dir.filePath(name));
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) continue;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // Still the file we looked at, and no running program holds it: it is left over.
    struct stat held {};
    if (::fstat(fd, &held) == 0 && held.st_ino == st.st_ino && held.st_dev == st.st_dev && HoldTempFile(fd) &&
        ::unlink(path.constData()) == 0)
      ++removed;
    ::close(fd);
  }
  return removed;
}

}  // namespace platform
