#include "libs/platform/atomic_file.h"

#include "libs/platform/temp_files.h"


#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {
// One borrowed pointer for every AtomicFile in the process; its struct must stay alive until
// another pointer is set.
const AtomicFileFaults* g_faults = nullptr;

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// fsync of a device or pipe is not supported (EINVAL, EROFS, ENOTSUP): nothing to flush.
bool FsyncFailed(int fd) {
  if (g_faults && g_faults->failFsync) return errno = EIO, true;
  return ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP;
}

bool WriteAll(int fd, const char* p, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    p += n;
    size -= size_t(n);
  }
  return true;
}

void FsyncFolder(const QString& path) {
  int dirFd = ::open(Native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);  // the rename itself should survive a crash; nothing to undo if this fails
    ::close(dirFd);
  }
}
}  // namespace

void SetAtomicFileFaults(const AtomicFileFaults* faults) { g_faults = faults; }

AtomicFile::AtomicFile(QString targetPath) : m_requested(targetPath), m_target(std::move(targetPath)) {}

AtomicFile::~AtomicFile() {
  if (!m_committed) Discard();
}

bool AtomicFile::Fail(const QString& what, int err) {
  if (!m_failed) {
    m_failed = true;
    m_sysError = err;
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

// Gives the unnamed file a name: `path` itself, or (pathIsPattern) a free name from the
// pattern's X's. Nothing else is created on the way, so a kill leaves no empty placeholder.
bool AtomicFile::LinkUnnamedFile(const QString& path, bool pathIsPattern) {
  const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(m_fd);
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < (pathIsPattern ? 16 : 1); ++attempt) {
    QByteArray name = Native(path);
    if (pathIsPattern)
      for (qsizetype i = name.size() - 6; i < name.size(); ++i)
        name[i] = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    if (::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
      m_tempPath = QFile::decodeName(name);
      m_unnamed = false;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

bool AtomicFile::NameUnnamedFile() { return LinkUnnamedFile(TempPattern(), true); }

bool AtomicFile::Open() {
  if (m_fd >= 0 || m_failed) return !m_failed;
  QString why;
  if (!ResolveSaveTarget(m_requested, m_where, &why)) return Fail(why, 0);
  m_target = m_where.path;
  if (m_where.kind == TargetKind::kDirect && m_regularOnly)
    return Fail(QStringLiteral("'%1' is not a regular file").arg(m_target), 0);
  if (m_where.kind == TargetKind::kDirect) {
    m_fd = m_where.standardOutput ? ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0)
                                  : ::open(Native(m_target).constData(), O_WRONLY | O_CLOEXEC);
    if (m_fd < 0) return Fail(QStringLiteral("Cannot open %1").arg(m_target), errno);
    return true;
  }
  return OpenNewFile();
}

bool AtomicFile::OpenNewFile() {
  const QString folder = QFileInfo(m_target).absolutePath();
  // An unnamed file first: a save that is killed half-way leaves nothing behind. It gets a
  // name only at commit. File systems without O_TMPFILE get a named one (mkstemp). Read
  // access too: a file rewritten in place is copied from it.
  // Held for its whole life (HoldTempFile): if we are killed in the instant between naming
  // it and renaming it over the target, a later save can tell that the name is left over.
  m_fd = ::open(Native(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (m_fd >= 0) {
    m_unnamed = true;
    HoldTempFile(m_fd);
    return true;
  }
  QByteArray pattern = Native(TempPattern());
  m_fd = mkostemp(pattern.data(), O_CLOEXEC);  // O_CREAT|O_EXCL, mode 0600
  if (m_fd < 0) return Fail(QStringLiteral("Cannot create a file in %1").arg(folder), errno);
  HoldTempFile(m_fd);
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
  bool ok = false;
  switch (m_where.kind) {
    case TargetKind::kDirect: ok = CommitDirect(); break;
    case TargetKind::kInPlace: ok = CommitInPlace(); break;
    case TargetKind::kNewFile:
    case TargetKind::kReplace: ok = CommitByRename(); break;
  }
  if (!ok) {
    Discard();
    return false;
  }
  m_committed = true;
  // New files of earlier saves of this target whose writer was killed before putting them
  // in place; only now, as one kept after a failed copy in place may be all the user has.
  if (m_where.kind != TargetKind::kDirect) {
    const QFileInfo info(m_target);
    const QString prefix = QStringLiteral(".") + info.fileName() + QStringLiteral(".");
    RemoveUnheldFiles(info.absolutePath(), [&](const QString& name) {
      return name.size() == prefix.size() + 6 && name.startsWith(prefix);
    });
  }
  return true;
}

bool AtomicFile::CommitDirect() {
  if (FsyncFailed(m_fd)) return Fail(QStringLiteral("Flushing the file to disk failed"), errno);
  const int fd = m_fd;
  m_fd = -1;
  if (::close(fd) != 0) return Fail(QStringLiteral("Write failed"), errno);
  return true;
}

void AtomicFile::GiveOwnerAndMode() {
  mode_t mode;
  if (m_modeOverride >= 0) {
    mode = mode_t(m_modeOverride);
  } else if (m_where.kind == TargetKind::kReplace) {
    mode = m_where.mode;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // Owner and group of the file replaced, where we may give them (root, or a group we are
  // in); otherwise the new file stays ours. Before the mode, which chown may clear bits of.
  if (m_where.kind == TargetKind::kReplace && ::fchown(m_fd, m_where.owner, m_where.group) != 0)
    (void)::fchown(m_fd, uid_t(-1), m_where.group);
  ::fchmod(m_fd, mode);
}

bool AtomicFile::CommitByRename() {
  if (FsyncFailed(m_fd)) return Fail(QStringLiteral("Flushing the file to disk failed"), errno);
  GiveOwnerAndMode();
  if (g_faults && g_faults->failRename) return Fail(QStringLiteral("Cannot replace %1").arg(m_target), EXDEV);
  // A new file gets the target's name in one step where nothing has that name yet.
  if (m_unnamed && m_where.kind == TargetKind::kNewFile && LinkUnnamedFile(m_target, false)) {
    m_tempPath.clear();
  } else {
    // Otherwise a name beside the target, renamed over it at once: a kill between the two
    // calls is all that can leave that name behind.
    if (m_unnamed && !NameUnnamedFile()) return Fail(QStringLiteral("Cannot name the new file beside %1").arg(m_target), errno);
    if (::rename(Native(m_tempPath).constData(), Native(m_target).constData()) != 0)
      return Fail(QStringLiteral("Cannot replace %1").arg(m_target), errno);
    m_tempPath.clear();
  }
  ::close(m_fd);
  m_fd = -1;
  FsyncFolder(m_target);
  return true;
}

// The target has other hard links. Renaming a new file over this name would leave every
// other name with the old bytes, so the complete new file is copied over the target's own
// bytes instead. Before the copy starts the new file gets a name beside the target and is
// on disk: if we are killed while copying, the complete new content is still there.
bool AtomicFile::CommitInPlace() {
  if (FsyncFailed(m_fd)) return Fail(QStringLiteral("Flushing the file to disk failed"), errno);
  if (m_unnamed && !NameUnnamedFile()) return Fail(QStringLiteral("Cannot name the new file beside %1").arg(m_target), errno);
  FsyncFolder(m_target);
  const int out = ::open(Native(m_target).constData(), O_WRONLY | O_CLOEXEC);
  if (out < 0) return Fail(QStringLiteral("Cannot open %1").arg(m_target), errno);
  // Room first, where the file system can promise it: a full disk then fails before a byte
  // of the target has changed.
  if (::posix_fallocate(out, 0, m_written) == ENOSPC) {
    ::close(out);
    return Fail(QStringLiteral("Cannot rewrite %1").arg(m_target), ENOSPC);
  }
  std::vector<char> buffer(size_t(1) << 16);
  bool ok = ::lseek(m_fd, 0, SEEK_SET) == 0;
  int err = errno;
  while (ok) {
    const ssize_t n = ::read(m_fd, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      err = errno;
      break;
    }
    ok = WriteAll(out, buffer.data(), size_t(n));
    err = errno;
  }
  if (ok && ::ftruncate(out, m_written) != 0) ok = false, err = errno;
  if (ok && FsyncFailed(out)) ok = false, err = errno;
  if (::close(out) != 0 && ok) ok = false, err = errno;
  if (!ok) {
    // The target may be part old, part new now; the complete new content stays beside it.
    Fail(QStringLiteral("Cannot rewrite %1 (the new content is kept in %2)").arg(m_target, m_tempPath), err);
    m_tempPath.clear();
    return false;
  }
  ::close(m_fd);
  m_fd = -1;
  ::unlink(Native(m_tempPath).constData());
  m_tempPath.clear();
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

bool MoveAsideExclusive(const QString& from, const QString& to) {
  // link + unlink instead of rename: rename would replace an older copy of that name.
  if (::link(Native(from).constData(), Native(to).constData()) != 0) return false;
  ::unlink(Native(from).constData());
  FsyncFolder(from);
  return true;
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
