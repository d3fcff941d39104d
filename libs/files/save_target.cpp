#include "libs/files/save_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <cstring>

namespace files {

const char kStandardOutputPath[] = "/dev/stdout";

namespace {

bool g_forceReadOnly = false;
constexpr int kMaxLinks = 40;  // as the kernel's own limit on a chain of symbolic links

QString Reason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }
// "'<path>': <the system's words>"
FileError Named(const QString& path, int err) { return {QStringLiteral("'%1': %2").arg(path, Reason(err)), err}; }

QString ReadLink(const QString& path) {
  QByteArray buffer(PATH_MAX, 0);
  const ssize_t n = ::readlink(QFile::encodeName(path).constData(), buffer.data(), size_t(buffer.size()));
  if (n < 0) return QString();
  buffer.truncate(n);
  return QFile::decodeName(buffer);
}

// The folder a name really lives in, with every link on the way resolved: a relative link
// is read against that folder, as the kernel reads it, never against the text we came
// through ("linkdir/../b" is not "b" when linkdir is a link). Empty when the folder is not
// there.
QString RealFolder(const QString& folder) {
  char buffer[PATH_MAX];
  if (!::realpath(QFile::encodeName(folder).constData(), buffer)) return QString();
  return QFile::decodeName(buffer);
}

QString Join(const QString& folder, const QString& name) {
  return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Follows every link of the chain the way the kernel does; `path` ends as the final file's
// name in its real folder, and `st` is that file's (valid only when true is returned and
// `exists` is set); false with the reason in `error`.
bool FollowLinks(QString& path, struct stat& st, bool& exists, FileError& error) {
  if (QDir::isRelativePath(path)) path = Join(QDir::currentPath(), path);
  QString linkFolder;  // the real folder of the name being looked at
  for (int hop = 0; hop <= kMaxLinks; ++hop) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString name = path.mid(slash + 1);
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
      // Names a folder itself, which the caller refuses.
      const QString real = RealFolder(path);
      if (!real.isEmpty()) path = real;
    } else {
      linkFolder = RealFolder(folder);
      // A missing folder: the file cannot be made there, which creating it will say.
      if (linkFolder.isEmpty()) return exists = false, true;
      path = Join(linkFolder, name);
    }
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
      if (errno != ENOENT) return error = Named(path, errno), false;
      exists = false;
      return true;
    }
    if (!S_ISLNK(st.st_mode)) {
      exists = true;
      return true;
    }
    const QString target = ReadLink(path);
    if (target.isEmpty()) return error = Named(path, errno), false;
    // A relative link is relative to the folder the link is in, not to ours.
    path = QDir::isAbsolutePath(target) ? target : Join(linkFolder, target);
  }
  error = Named(path, ELOOP);
  return false;
}

bool IsReadOnly(const QString& path, const struct stat& st) {
  // Root may write anything, so the permission bits say what the owner meant.
  if ((st.st_mode & 0222) == 0) return true;
  return ::access(QFile::encodeName(path).constData(), W_OK) != 0 && errno == EACCES;
}

}  // namespace

void SetForceReadOnlyTargets(bool force) { g_forceReadOnly = force; }

text::Expected<SaveTarget, FileError> ResolveSaveTarget(const QString& path) {
  SaveTarget out;
  if (path == QLatin1String(kStandardOutputPath)) {
    out.path = path;
    out.kind = TargetKind::kDirect;
    out.standardOutput = true;
    return out;
  }
  if (path.isEmpty()) return text::Unexpected(FileError{Reason(ENOENT), ENOENT});
  struct stat st {};
  bool exists = false;
  out.path = path;
  FileError error;
  if (!FollowLinks(out.path, st, exists, error)) return text::Unexpected(error);
  if (!exists) return out;
  out.mode = st.st_mode & 07777;
  out.owner = st.st_uid;
  out.group = st.st_gid;
  if (S_ISDIR(st.st_mode)) return text::Unexpected(Named(out.path, EISDIR));
  if (!S_ISREG(st.st_mode)) {
    out.kind = TargetKind::kDirect;
    return out;
  }
  if (!g_forceReadOnly && IsReadOnly(out.path, st))
    return text::Unexpected(FileError{QStringLiteral("'%1' is read-only").arg(out.path)});
  out.kind = st.st_nlink > 1 ? TargetKind::kInPlace : TargetKind::kReplace;
  return out;
}

}  // namespace files
