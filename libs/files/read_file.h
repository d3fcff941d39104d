#pragma once
// Reading a file the user named, safely: the file is opened without blocking (a FIFO given
// as input must not hang the program), its kind and size are taken from the open
// descriptor (no gap between a check and the open), anything but a regular file is refused,
// and exactly the file's size is read, so memory follows the file and never a size cap.
#include <QByteArray>
#include <QString>
#include <cstdint>

namespace files {

enum class ReadFailure { kNone, kOpen, kNotRegular, kTooLarge, kRead };

struct FileRead {
  QByteArray bytes;
  ReadFailure failure = ReadFailure::kNone;
  int sysError = 0;  // errno of a failed open or read, else 0
  bool Ok() const { return failure == ReadFailure::kNone; }
  // Plain words: "No such file or directory", "not a regular file", "the file is too large".
  QString ErrorText() const;
};

// Whole files up to maxBytes; a bigger one fails with kTooLarge and nothing is read.
FileRead ReadRegularFile(const QString& path, int64_t maxBytes);
// The first maxBytes of a regular file of any size (headers).
FileRead ReadRegularFilePrefix(const QString& path, int64_t maxBytes);

// An open regular file for streaming: the descriptor (or -1) and its size at opening.
struct OpenedFile {
  int fd = -1;
  int64_t size = 0;
  ReadFailure failure = ReadFailure::kNone;
  int sysError = 0;
};
// The caller owns the descriptor; same refusals as ReadRegularFile.
OpenedFile OpenRegularFile(const QString& path);

}  // namespace files
