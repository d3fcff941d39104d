#include "libs/files/atomic_file.h"

#include "libs/files/temp_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace files {
namespace {
const AtomicFileFaults* g_faults = nullptr;
SaveNoticeHandler g_notice = nullptr;

// How long a save waits for another save of the same file to end before it gives up.
constexpr int kLockWaitMs = 30000;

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

// The test seams of a copy in place, for the piece of bytes [from, to).
void InjectCopyFaults(int64_t from, int64_t to) {
  if (!g_faults) return;
  if (g_faults->pauseInCopyAtByte >= from && g_faults->pauseInCopyAtByte < to)
    ::usleep(useconds_t(g_faults->pauseMs) * 1000);
  if (g_faults->killInCopyAtByte >= from && g_faults->killInCopyAtByte < to) ::raise(SIGKILL);
}

void FsyncFolder(const QString& path) {
  int dirFd = ::open(Native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);  // the rename itself should survive a crash; nothing to undo if this fails
    ::close(dirFd);
  }
}

// The exclusive lock every save of a file takes before it changes what the name holds (an
// open file description lock: per open file, released by the kernel however the process
// ends, and apart from the flock that holds a temporary file, which may be the very target).
// `fd` must be open for writing. A second save waits for the first; false with EWOULDBLOCK
// when it has not ended after kLockWaitMs.
bool LockExclusive(int fd) {
  for (int waited = 0;; waited += 5) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return true;
    if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
    if (waited >= kLockWaitMs) return errno = EWOULDBLOCK, false;
    ::usleep(5000);
  }
}

// Where the complete new content of a rewrite in place waits while it is copied: named by
// the file (device and inode), so that an open through any of its names in that folder
// finds it.
QString RewriteCopyPath(const QString& folder, const struct stat& st) {
  return folder + QStringLiteral("/.rewrite-%1-%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

// All of `from` over `to` from its start, cut to `size` and flushed; done, or the errno of
// the step that failed.
text::Expected<void, int> CopyOver(int from, int to, int64_t size) {
  std::vector<char> buffer(size_t(1) << 16);
  if (::lseek(from, 0, SEEK_SET) != 0 || ::lseek(to, 0, SEEK_SET) != 0) return text::Unexpected(errno);
  int64_t copied = 0;
  for (;;) {
    const ssize_t n = ::read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return text::Unexpected(errno);
    if (n == 0) break;
    if (!WriteAll(to, buffer.data(), size_t(n))) return text::Unexpected(errno);
    copied += n;
    InjectCopyFaults(copied - n, copied);
  }
  if (::ftruncate(to, size) != 0 || FsyncFailed(to)) return text::Unexpected(errno);
  return {};
}

void Tell(const QString& message) {
  if (g_notice) g_notice(message);
}

// Every rewrite in place under way is recorded in the user's state folder, as a link named
// like its copy to the file being rewritten, so that a start-up can complete the ones a
// killed save left wherever they are. Best effort: the next open or save of the file
// completes it all the same.
QString PendingRewritesFolder() {
  QString state = qEnvironmentVariable("XDG_STATE_HOME");
  if (state.isEmpty() || QDir::isRelativePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
  return state + QStringLiteral("/quillet/rewrites");
}

QString PendingRewriteRecord(const struct stat& st) {
  return PendingRewritesFolder() + QStringLiteral("/%1-%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
}

void RecordPendingRewrite(const struct stat& st, const QString& target) {
  const QString folder = PendingRewritesFolder();
  if (!QDir().mkpath(folder)) return;
  ::chmod(Native(folder).constData(), 0700);
  const QByteArray record = Native(PendingRewriteRecord(st));
  ::unlink(record.constData());
  (void)::symlink(Native(target).constData(), record.constData());
}

void ForgetPendingRewrite(const struct stat& st) { ::unlink(Native(PendingRewriteRecord(st)).constData()); }
}  // namespace

void SetSaveNoticeHandler(SaveNoticeHandler handler) { g_notice = handler; }

void FinishInterruptedRewrite(const QString& path) {
  char real[PATH_MAX];
  struct stat st {};
  if (path.isEmpty() || !::realpath(Native(path).constData(), real) || ::stat(real, &st) != 0 || !S_ISREG(st.st_mode))
    return;
  const QString target = QFile::decodeName(real);
  const QString copy = RewriteCopyPath(QFileInfo(target).absolutePath(), st);
  struct stat kept {};
  // Only a copy this user made: another's could put anything in the file.
  if (::lstat(Native(copy).constData(), &kept) != 0 || !S_ISREG(kept.st_mode) || kept.st_uid != ::geteuid()) return;
  static QSet<QString> told;  // a copy that cannot be finished is told about once
  const int out = ::open(real, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  int err = errno;
  // A save still copying holds the lock: once it has it, a copy still there is a killed one's.
  bool ok = out >= 0 && LockExclusive(out);
  if (out >= 0 && !ok) err = errno;
  const int in = ok ? ::open(Native(copy).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
  if (ok && in < 0) {  // the save that was copying has finished and removed it
    ::close(out);
    return;
  }
  struct stat inSt {};
  if (ok && ::fstat(in, &inSt) != 0) ok = false, err = errno;
  if (ok) {
    const text::Expected<void, int> copied = CopyOver(in, out, int64_t(inSt.st_size));
    if (!copied) ok = false, err = copied.error();
  }
  if (in >= 0) ::close(in);
  if (out >= 0) ::close(out);
  if (ok) {
    ::unlink(Native(copy).constData());
    FsyncFolder(copy);
    ForgetPendingRewrite(st);
    told.remove(copy);
    Tell(QStringLiteral("The last save of '%1' was interrupted; it has now been completed from the new content kept "
                        "beside it.")
             .arg(target));
  } else if (!told.contains(copy)) {
    told.insert(copy);
    Tell(QStringLiteral("The last save of '%1' was interrupted and could not be completed (%2); its new content is "
                        "kept in '%3'.")
             .arg(target, QString::fromLocal8Bit(std::strerror(err)), copy));
  }
}

void FinishInterruptedRewrites() {
  const QDir folder(PendingRewritesFolder());
  for (const QString& name : folder.entryList(QDir::System | QDir::Files | QDir::Hidden)) {
    const QString record = folder.filePath(name);
    const QString target = QFile::symLinkTarget(record);
    if (target.isEmpty()) continue;  // not one of our records
    FinishInterruptedRewrite(target);
    // Kept while its copy still waits (it could not be completed yet); gone with the file,
    // or once the file is another one.
    struct stat st {};
    const bool waiting = ::stat(Native(target).constData(), &st) == 0 && PendingRewriteRecord(st) == record &&
                         ::access(Native(RewriteCopyPath(QFileInfo(target).absolutePath(), st)).constData(), F_OK) == 0;
    if (!waiting) ::unlink(Native(record).constData());
  }
}

void SetAtomicFileFaults(const AtomicFileFaults* faults) { g_faults = faults; }

AtomicFile::AtomicFile(QString targetPath) : m_requested(targetPath), m_target(std::move(targetPath)) {}

AtomicFile::~AtomicFile() {
  if (!m_committed) Discard();
}

bool AtomicFile::Fail(const QString& what, int err) {
  return Fail(FileError{err ? QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(strerror(err))) : what, err});
}

bool AtomicFile::Fail(const FileError& error) {
  if (!m_failed) {
    m_failed = true;
    m_sysError = error.sysError;
    m_error = error.reason;
  }
  return false;
}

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
    if (pathIsPattern) {
      // The system's generator, drawn once a name: the global one seeds a whole Mersenne
      // Twister on first use, which costs a short command line more than its file's write.
      quint32 draws[6];
      QRandomGenerator::system()->fillRange(draws);
      for (qsizetype i = 0; i < 6; ++i) name[name.size() - 6 + i] = kLetters[draws[i] % (sizeof kLetters - 1)];
    }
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
  text::Expected<SaveTarget, FileError> where = ResolveSaveTarget(m_requested);
  if (!where) return Fail(where.error());
  m_where = *where;
  m_target = m_where.path;
  // A rewrite of this file that was killed is completed first: the save that follows may
  // fail, and the user's file must not stay half old, half new.
  if (m_where.kind == TargetKind::kReplace || m_where.kind == TargetKind::kInPlace) FinishInterruptedRewrite(m_target);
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
  if (g_faults && g_faults->failWriteAtByte >= 0 && m_written + int64_t(size) > g_faults->failWriteAtByte) {
    allowed = size_t(std::max<int64_t>(0, g_faults->failWriteAtByte - m_written));
    injected = true;
  }
  while (allowed > 0) {
    ssize_t n = ::write(m_fd, p, allowed);
    if (n < 0) {
      if (errno == EINTR) continue;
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
    RemoveUnheldFiles(info.absolutePath(),
                      [&](const QString& name) { return name.size() == prefix.size() + 6 && name.startsWith(prefix); });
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

// Locks the file the target's name holds now (-1 in `fd` when the name holds nothing): the
// directory entry is ours until `fd` is closed. A save that waited for the lock finds the
// name holding the first save's new file, so it locks that one in turn.
bool AtomicFile::LockTargetEntry(int& fd) {
  fd = -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int lock = ::open(Native(m_target).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    // Nothing there to lock, or a file we may not open for writing (read-only, replaced only
    // when forced; a program that is running): it is replaced as ever, without the lock.
    if (lock < 0) return true;
    if (!LockExclusive(lock)) {
      const int err = errno;
      ::close(lock);
      return Fail(QStringLiteral("'%1' is being saved by another program").arg(m_target), err);
    }
    struct stat locked {
    }, named{};
    if (::fstat(lock, &locked) == 0 && ::stat(Native(m_target).constData(), &named) == 0 &&
        locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
      fd = lock;
      return true;
    }
    ::close(lock);
  }
  return Fail(QStringLiteral("'%1' is being saved by another program").arg(m_target), EWOULDBLOCK);
}

bool AtomicFile::CommitByRename() {
  if (FsyncFailed(m_fd)) return Fail(QStringLiteral("Flushing the file to disk failed"), errno);
  GiveOwnerAndMode();
  if (g_faults && g_faults->failRename) return Fail(QStringLiteral("Cannot replace %1").arg(m_target), EXDEV);
  int entry = -1;
  if (!LockTargetEntry(entry)) return false;
  struct Unlock {
    int fd;
    ~Unlock() {
      if (fd >= 0) ::close(fd);
    }
  } unlock{entry};
  // A new file gets the target's name in one step where nothing has that name yet.
  if (m_unnamed && m_where.kind == TargetKind::kNewFile && LinkUnnamedFile(m_target, false)) {
    m_tempPath.clear();
  } else {
    // Otherwise a name beside the target, renamed over it at once: a kill between the two
    // calls is all that can leave that name behind.
    if (m_unnamed && !NameUnnamedFile())
      return Fail(QStringLiteral("Cannot name the new file beside %1").arg(m_target), errno);
    if (::rename(Native(m_tempPath).constData(), Native(m_target).constData()) != 0)
      return Fail(QStringLiteral("Cannot replace %1").arg(m_target), errno);
    m_tempPath.clear();
  }
  PassHoldTo(m_fd);  // a held temporary file replaced stays held
  ::close(m_fd);
  m_fd = -1;
  FsyncFolder(m_target);
  return true;
}

// The target has other hard links. Renaming a new file over this name would leave every
// other name with the old bytes, so the complete new file is copied over the target's own
// bytes instead, under the target's lock (a second save waits). Before the copy starts the
// new file is on disk under the target's rewrite name (RewriteCopyPath): if we are killed
// while copying, the next open or save of the file completes the copy from it.
bool AtomicFile::CommitInPlace() {
  if (FsyncFailed(m_fd)) return Fail(QStringLiteral("Flushing the file to disk failed"), errno);
  const int out = ::open(Native(m_target).constData(), O_WRONLY | O_CLOEXEC);
  if (out < 0) return Fail(QStringLiteral("Cannot open %1").arg(m_target), errno);
  struct stat st {};
  if (!LockExclusive(out) || ::fstat(out, &st) != 0) {
    const int err = errno;
    ::close(out);
    return Fail(QStringLiteral("'%1' is being saved by another program").arg(m_target), err);
  }
  // A copy left by a killed save of this file is replaced in one step by ours, which is as
  // complete: there is always one complete new content on disk until the target is.
  // Named in one step where it can be, so that a kill leaves no other name behind.
  const QString copy = RewriteCopyPath(QFileInfo(m_target).absolutePath(), st);
  const bool named = m_unnamed && LinkUnnamedFile(copy, false);
  if (!named &&
      ((m_unnamed && !NameUnnamedFile()) || ::rename(Native(m_tempPath).constData(), Native(copy).constData()) != 0)) {
    const int err = errno;
    ::close(out);
    return Fail(QStringLiteral("Cannot name the new file beside %1").arg(m_target), err);
  }
  m_tempPath = copy;
  FsyncFolder(m_target);
  RecordPendingRewrite(st, m_target);
  // Room first, where the file system can promise it: a full disk then fails before a byte
  // of the target has changed.
  if (::posix_fallocate(out, 0, m_written) == ENOSPC) {
    ::close(out);
    return Fail(QStringLiteral("Cannot rewrite %1").arg(m_target), ENOSPC);
  }
  if (const text::Expected<void, int> copied = CopyOver(m_fd, out, m_written); !copied) {
    ::close(out);
    // The target may be part old, part new now; the complete new content stays beside it
    // for the next open or save to complete the copy.
    Fail(QStringLiteral("Cannot rewrite %1 (the new content is kept in %2)").arg(m_target, m_tempPath), copied.error());
    m_tempPath.clear();
    return false;
  }
  // Removed while the lock is still ours: an open waiting for it must not find the copy.
  ::unlink(Native(m_tempPath).constData());
  ForgetPendingRewrite(st);
  m_tempPath.clear();
  ::close(out);
  ::close(m_fd);
  m_fd = -1;
  return true;
}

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

FileResult WriteFileAtomically(const QString& path, const void* data, size_t size) {
  AtomicFile file(path);
  if (file.Open() && file.Write(data, size) && file.Commit()) return {};
  return text::Unexpected(file.Error());
}

bool MoveAsideExclusive(const QString& from, const QString& to) {
  // link + unlink instead of rename: rename would replace an older copy of that name.
  if (::link(Native(from).constData(), Native(to).constData()) != 0) return false;
  ::unlink(Native(from).constData());
  FsyncFolder(from);
  return true;
}

bool IsSameFile(const QString& a, const QString& b) {
  struct stat sa {
  }, sb{};
  if (::stat(Native(a).constData(), &sa) != 0 || ::stat(Native(b).constData(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace files
