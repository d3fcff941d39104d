/*
 * Replaces a file's content by building a new file in the target's folder and renaming it over the
 * target. Open creates the file, unnamed where possible; Write appends to it; Commit flushes it,
 * sets its mode, names it if needed and renames it. The first failure is remembered and makes
 * later Open, Write and Commit calls return false. The descriptor and the temporary path tell
 * Discard what is left to clean up.
 */
#include "libs/platform/atomic_file.h"

#include <QFileInfo>
#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
// One borrowed pointer for every AtomicFile in the process; its struct must stay alive until
// another pointer is set.
const AtomicFileFaults* g_faults = nullptr;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// Renaming over a symlink would replace the link itself, so the path behind it is used.
QString ResolveTarget(const QString& path) {
  QFileInfo info(path);
  if (info.isSymLink()) {
    QString target = info.symLinkTarget();
    if (!target.isEmpty()) return target;
  }
  return info.absoluteFilePath();
}
}  // namespace

void SetAtomicFileFaults(const AtomicFileFaults* faults) { g_faults = faults; }

AtomicFile::AtomicFile(QString targetPath) : m_target(ResolveTarget(targetPath)) {}

AtomicFile::~AtomicFile() {
  if (!m_committed) Discard();
}

// Keeps only the first error, as later ones may just follow from it. Returning false lets callers
// write "return Fail(...)".
bool AtomicFile::Fail(const QString& what, int err) {
  if (!m_failed) {
    m_failed = true;
    m_error = err ? QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(strerror(err))) : what;
  }
  return false;
}

// For /a/pic.png this gives /a/.pic.png.XXXXXX, whose X's mkstemp replaces. Using the target's own
// folder lets the rename stay within one file system.
QString AtomicFile::TempPattern() const {
  QFileInfo info(m_target);
  return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX");
}

// Gives the unnamed file a unique name beside the target, ready for the rename.
bool AtomicFile::NameUnnamedFile() {
  // The unnamed file has no path of its own; this entry stands for the open descriptor, and
  // AT_SYMLINK_FOLLOW makes linkat link the file behind it. The descriptor must therefore still be
  // open.
  const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(m_fd);
  for (int attempt = 0; attempt < 16; ++attempt) {
    QByteArray name = Native(TempPattern());
    // mkstemp picks a free name; the placeholder it creates is replaced by the link.
    int fd = mkstemp(name.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(name.constData());
    if (::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
      m_tempPath = QFile::decodeName(name);
      m_unnamed = false;
      return true;
    }
    // Another process can take the name between unlink and linkat. Only that case is worth another
    // attempt.
    if (errno != EEXIST) return false;
  }
  return false;
}

bool AtomicFile::Open() {
  if (m_fd >= 0 || m_failed) return !m_failed;
  QFileInfo info(m_target);
  if (info.isDir()) return Fail(QStringLiteral("The target is a folder"), 0);
  // An unnamed file first: a save that is killed half-way leaves nothing behind. It gets a
  // name only at commit. File systems without O_TMPFILE get a named one (mkstemp).
  m_fd = ::open(Native(info.absolutePath()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (m_fd >= 0) {
    m_unnamed = true;
    return true;
  }
  QByteArray pattern = Native(TempPattern());
  m_fd = mkstemp(pattern.data());  // O_CREAT|O_EXCL, mode 0600
  if (m_fd < 0) return Fail(QStringLiteral("Cannot create a file in %1").arg(info.absolutePath()), errno);
  m_tempPath = QFile::decodeName(pattern);
  return true;
}

bool AtomicFile::Write(const void* data, size_t size) {
  if (m_failed) return false;
  if (m_fd < 0 && !Open()) return false;
  const char* p = static_cast<const char*>(data);
  size_t allowed = size;
  bool injected = false;
  // With failWriteAtByte 100 and 80 bytes already written, a 50-byte write lets 20 bytes through
  // and then fails.
  if (g_faults && g_faults->failWriteAtByte >= 0 && m_written + int64_t(size) > g_faults->failWriteAtByte) {
    allowed = size_t(std::max<int64_t>(0, g_faults->failWriteAtByte - m_written));
    injected = true;
  }
  while (allowed > 0) {
    // write may accept fewer bytes than asked, so the loop moves on by n and offers the rest
    // again.
    ssize_t n = ::write(m_fd, p, allowed);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The reason is recorded before Discard, whose close and unlink may overwrite errno.
      Fail(QStringLiteral("Write failed"), errno);
      Discard();
      return false;
    }
    p += n;
    allowed -= size_t(n);
    m_written += n;
  }
  if (injected) {
    Fail(QStringLiteral("Write failed"), ENOSPC);
    Discard();
    return false;
  }
  return true;
}

bool AtomicFile::Commit() {
  if (m_failed) return false;
  if (m_fd < 0 && !Open()) return false;
  // The data must be on disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if ((g_faults && g_faults->failFsync) || ::fsync(m_fd) != 0) {
    Fail(QStringLiteral("Flushing the file to disk failed"), g_faults && g_faults->failFsync ? EIO : errno);
    Discard();
    return false;
  }
  struct stat old {};
  mode_t mode;
  if (::stat(Native(m_target).constData(), &old) == 0) {
    mode = old.st_mode & 07777;
  } else {
    // The process umask can be read only by setting it, so it is put back at once. A mask of 022
    // gives a new file mode 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  ::fchmod(m_fd, mode);
  if (m_unnamed && !NameUnnamedFile()) {
    Fail(QStringLiteral("Cannot name the new file beside %1").arg(m_target), errno);
    Discard();
    return false;
  }
  ::close(m_fd);
  // Keeps Discard from closing this number again, when it may already belong to another file.
  m_fd = -1;
  if ((g_faults && g_faults->failRename) ||
      ::rename(Native(m_tempPath).constData(), Native(m_target).constData()) != 0) {
    Fail(QStringLiteral("Cannot replace %1").arg(m_target), g_faults && g_faults->failRename ? EXDEV : errno);
    Discard();
    return false;
  }
  m_committed = true;
  m_tempPath.clear();
  int dirFd = ::open(Native(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
  if (dirFd >= 0) {
    ::fsync(dirFd);  // the rename itself should survive a crash; nothing to undo if this fails
    ::close(dirFd);
  }
  return true;
}

// Can be called repeatedly, since it resets what it releases. For an unnamed file closing is
// enough: the system frees it with its last descriptor.
void AtomicFile::Discard() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (!m_tempPath.isEmpty()) {
    ::unlink(Native(m_tempPath).constData());
    m_tempPath.clear();
  }
}

bool WriteFileAtomically(const QString& path, const void* data, size_t size, QString* error) {
  AtomicFile file(path);
  bool ok = file.Open() && file.Write(data, size) && file.Commit();
  if (!ok && error) *error = file.ErrorText();
  return ok;
}

// stat follows symlinks, so a link and its target count as the same file. A path that cannot be
// examined gives false, even when both strings are equal. The device is compared too because inode
// numbers are unique only within one file system.
bool IsSameFile(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  if (::stat(Native(a).constData(), &sa) != 0 || ::stat(Native(b).constData(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace platform
