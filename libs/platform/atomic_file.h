#pragma once
// Saving without ever damaging the file that was there: the new content goes to a fresh file
// beside the target (created exclusively, mode 0600), every write is checked, the file is
// fsynced, given the old file's mode, renamed over the target, and the folder is fsynced.
// Any failure removes the new file and leaves the target byte for byte as it was.
#include <QString>
#include <cstddef>
#include <cstdint>

namespace platform {

// Fault injection for tests: make the write that would pass byte `failWriteAtByte` fail
// (after writing the bytes before it), or the fsync, or the rename.
struct AtomicFileFaults {
  int64_t failWriteAtByte = -1;
  bool failFsync = false;
  bool failRename = false;
};
void SetAtomicFileFaults(const AtomicFileFaults* faults);  // nullptr: no faults

class AtomicFile {
 public:
  explicit AtomicFile(QString targetPath);
  ~AtomicFile();  // discards an uncommitted file
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool Open();                                  // creates the new file beside the target
  bool Write(const void* data, size_t size);    // false once any write failed (sticky)
  bool Commit();                                // fsync, mode, rename, folder fsync
  void Discard();                               // removes the new file

  bool Failed() const { return m_failed; }
  int64_t BytesWritten() const { return m_written; }
  // Plain-language reason of the first failure ("No space left on device" ...).
  const QString& ErrorText() const { return m_error; }
  const QString& TargetPath() const { return m_target; }

 private:
  bool Fail(const QString& what, int err);
  QString TempPattern() const;
  bool NameUnnamedFile();

  QString m_target;     // symlinks resolved: the link is kept, its target replaced
  QString m_tempPath;   // named new file (empty while the file is still unnamed)
  bool m_unnamed = false;  // O_TMPFILE: nothing on disk to clean up if we are killed
  int m_fd = -1;
  bool m_failed = false;
  bool m_committed = false;
  int64_t m_written = 0;
  QString m_error;
};

// Convenience: the whole content in one call.
bool WriteFileAtomically(const QString& path, const void* data, size_t size, QString* error = nullptr);

// True when both paths name the same existing file (device and inode).
bool IsSameFile(const QString& a, const QString& b);

}  // namespace platform
