#include "libs/files/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

// The two calls named after the system's own keep the stand-in layer's namespace.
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

}  // namespace platform

namespace files {

bool HoldTempFile(int fd) { return fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

namespace {

// The held files of this process, for the hand-over of a replaced one.
std::mutex g_heldMutex;
std::set<HeldTempFile*>& HeldFiles() {
  static std::set<HeldTempFile*> files;
  return files;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when `path` names the file open as `fd`.
bool NamesFile(const QString& path, int fd) {
  struct stat named {
  }, open{};
  return ::stat(QFile::encodeName(path).constData(), &named) == 0 && ::fstat(fd, &open) == 0 && SameFile(named, open);
}

}  // namespace

HeldTempFile::HeldTempFile(const QString& folder, const QString& prefix) {
  QString base = folder.isEmpty() ? QStringLiteral(".") : folder;
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  // A sweep of another process may open and remove the new file in the instant between its
  // making and its hold; then the name is made anew.
  for (int attempt = 0; attempt < 8 && m_fd < 0; ++attempt) {
    QByteArray pattern = QFile::encodeName(base + prefix.left(3) + QStringLiteral("XXXXXX.tmp"));
    const int fd = mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (fd < 0) return;
    const QString path = QFile::decodeName(pattern);
    if (HoldTempFile(fd) && NamesFile(path, fd)) {
      m_fd = fd;
      m_path = path;
    } else {
      ::close(fd);
    }
  }
  if (m_fd < 0) return;
  const std::lock_guard<std::mutex> lock(g_heldMutex);
  HeldFiles().insert(this);
}

HeldTempFile::~HeldTempFile() { Remove(); }

void HeldTempFile::Remove() {
  if (m_fd < 0) return;
  {
    const std::lock_guard<std::mutex> lock(g_heldMutex);
    HeldFiles().erase(this);
  }
  if (NamesFile(m_path, m_fd)) ::unlink(QFile::encodeName(m_path).constData());
  ::close(m_fd);
  m_fd = -1;
}

void PassHoldTo(int fd) {
  const std::lock_guard<std::mutex> lock(g_heldMutex);
  for (HeldTempFile* held : HeldFiles()) {
    if (!NamesFile(held->m_path, fd)) continue;
    // A second descriptor of the writer's open file keeps the writer's hold when it closes.
    const int kept = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (kept < 0) return;
    ::close(held->m_fd);
    held->m_fd = kept;
    return;
  }
}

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

int HoldTempFolder(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd >= 0 && !HoldTempFile(fd)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

namespace {

// Empties and removes one left-over folder through its descriptor, so that nothing a link
// points to is touched. False (the folder kept) when it holds anything but regular files.
bool RemoveHeldFolder(int parentFd, const char* name, int fd) {
  const int listFd = ::dup(fd);
  DIR* list = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
  if (!list) {
    if (listFd >= 0) ::close(listFd);
    return false;
  }
  bool onlyFiles = true;
  while (const dirent* entry = ::readdir(list)) {
    const char* n = entry->d_name;
    if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0) continue;
    struct stat st {};
    if (::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || ::unlinkat(fd, n, 0) != 0)
      onlyFiles = false;
  }
  ::closedir(list);
  return onlyFiles && ::unlinkat(parentFd, name, AT_REMOVEDIR) == 0;
}

}  // namespace

int RemoveStaleTempFolders(const QString& folder, const QString& prefix) {
  if (folder.isEmpty()) return 0;
  const int parentFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parentFd < 0) return 0;
  int removed = 0;
  const QStringList names =
      QDir(folder).entryList({prefix + QStringLiteral("??????")}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  for (const QString& name : names) {
    const QByteArray n = QFile::encodeName(name);
    struct stat st {};
    if (::fstatat(parentFd, n.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) ||
        st.st_uid != ::getuid())
      continue;
    const int fd = ::openat(parentFd, n.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat held {};
    // Still the folder we looked at, and no running program holds it: it is left over.
    if (::fstat(fd, &held) == 0 && held.st_ino == st.st_ino && held.st_dev == st.st_dev && HoldTempFile(fd) &&
        RemoveHeldFolder(parentFd, n.constData(), fd))
      ++removed;
    ::close(fd);
  }
  ::close(parentFd);
  return removed;
}

}  // namespace files
