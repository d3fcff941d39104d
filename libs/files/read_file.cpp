#include "libs/files/read_file.h"

#include "libs/files/atomic_file.h"

#include <QFile>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace files {
namespace {

FileRead ReadOpened(const OpenedFile& opened, int64_t count) {
  FileRead out;
  out.bytes.resize(qsizetype(count));
  int64_t done = 0;
  while (done < count) {
    ssize_t n = ::read(opened.fd, out.bytes.data() + done, size_t(count - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      out.failure = ReadFailure::kRead;
      out.sysError = errno;
      out.bytes.clear();
      return out;
    }
    if (n == 0) break;  // the file shrank since it was opened: keep what it holds now
    done += n;
  }
  out.bytes.truncate(qsizetype(done));
  return out;
}

FileRead Read(const QString& path, int64_t maxBytes, bool prefix) {
  OpenedFile opened = OpenRegularFile(path);
  FileRead out;
  if (opened.fd < 0) {
    out.failure = opened.failure;
    out.sysError = opened.sysError;
    return out;
  }
  if (!prefix && opened.size > maxBytes) {
    ::close(opened.fd);
    out.failure = ReadFailure::kTooLarge;
    return out;
  }
  out = ReadOpened(opened, std::min(opened.size, maxBytes));
  ::close(opened.fd);
  return out;
}

}  // namespace

QString FileRead::ErrorText() const {
  switch (failure) {
    case ReadFailure::kNone: return QString();
    case ReadFailure::kNotRegular: return QStringLiteral("not a regular file");
    case ReadFailure::kTooLarge: return QStringLiteral("the file is too large");
    case ReadFailure::kOpen:
    case ReadFailure::kRead: break;
  }
  return QString::fromLocal8Bit(std::strerror(sysError));
}

OpenedFile OpenRegularFile(const QString& path) {
  OpenedFile out;
  if (path.isEmpty()) {
    out.failure = ReadFailure::kOpen;
    out.sysError = ENOENT;
    return out;
  }
  // A save of this file that was killed while rewriting it in place is completed first,
  // so what is read is never half old, half new.
  FinishInterruptedRewrite(path);
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    out.failure = ReadFailure::kOpen;
    out.sysError = errno;
    return out;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    out.failure = ReadFailure::kNotRegular;
    ::close(fd);
    return out;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  out.fd = fd;
  out.size = int64_t(st.st_size);
  return out;
}

FileRead ReadRegularFile(const QString& path, int64_t maxBytes) { return Read(path, maxBytes, false); }

FileRead ReadRegularFilePrefix(const QString& path, int64_t maxBytes) { return Read(path, maxBytes, true); }

}  // namespace files
