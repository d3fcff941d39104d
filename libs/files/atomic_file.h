#pragma once
// Saving without ever damaging the file that was there: the new content goes to a fresh,
// unnamed file beside the target, every write is checked, the file is fsynced, given the old
// file's mode, owner and group, renamed over the target, and the folder is fsynced. Any
// failure removes the new file and leaves the target byte for byte as it was. What the
// target is (links followed, folders and read-only files refused, devices written directly,
// hard-linked files rewritten in place) is decided by ResolveSaveTarget (save_target.h).
#include "libs/files/save_target.h"

#include <QString>
#include <cstddef>
#include <cstdint>

namespace files {

// Fault injection for tests: make the write that would pass byte `failWriteAtByte` fail
// (after writing the bytes before it), or the fsync, or the rename. While a file is copied
// over a target in place: stop for `pauseMs` once `pauseInCopyAtByte` bytes are copied (a
// slow disk, a process put aside), or end the process there as a kill would.
struct AtomicFileFaults {
  int64_t failWriteAtByte = -1;
  bool failFsync = false;
  bool failRename = false;
  int64_t pauseInCopyAtByte = -1;
  int pauseMs = 0;
  int64_t killInCopyAtByte = -1;
};
void SetAtomicFileFaults(const AtomicFileFaults* faults);  // nullptr: no faults

class AtomicFile {
 public:
  explicit AtomicFile(QString targetPath);
  ~AtomicFile();  // discards an uncommitted file
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool Open();  // resolves the target, creates the new file
  // For files that are only ever regular files (settings, palettes): a device, FIFO or
  // socket at the target is refused by Open, naming it, instead of being written directly.
  void RequireRegularFile() { m_regularOnly = true; }
  // Mode for the file instead of the old file's (or 0666 less the umask for a new one);
  // call before Commit. Not applied to devices or to files rewritten in place.
  void SetMode(unsigned mode) { m_modeOverride = int(mode); }
  bool Write(const void* data, size_t size);  // false once any write failed (sticky)
  bool Commit();                              // fsync, mode, rename, folder fsync
  void Discard();                             // removes the new file

  bool Failed() const { return m_failed; }
  int64_t BytesWritten() const { return m_written; }
  // Plain-language reason of the first failure ("Write failed: No space left on device" ...).
  const QString& ErrorText() const { return m_error; }
  // The system's error number of the first failure, 0 when it was none of the system's.
  int SystemError() const { return m_sysError; }
  FileError Error() const { return {m_error, m_sysError}; }
  const QString& TargetPath() const { return m_target; }

 private:
  bool Fail(const QString& what, int err);
  bool Fail(const FileError& error);
  QString TempPattern() const;
  bool NameUnnamedFile();
  bool LinkUnnamedFile(const QString& path, bool pathIsPattern);
  bool OpenNewFile();
  bool CommitDirect();
  bool CommitByRename();
  bool CommitInPlace();
  bool LockTargetEntry(int& fd);
  void GiveOwnerAndMode();

  QString m_requested;  // as the caller named it
  QString m_target;     // fully resolved once opened
  SaveTarget m_where;
  int m_modeOverride = -1;
  bool m_regularOnly = false;
  QString m_tempPath;      // named new file (empty while the file is still unnamed)
  bool m_unnamed = false;  // O_TMPFILE: nothing on disk to clean up if we are killed
  int m_fd = -1;
  bool m_failed = false;
  bool m_committed = false;
  int64_t m_written = 0;
  QString m_error;
  int m_sysError = 0;
};

// A file with other hard links is rewritten in place, from a complete copy of the new
// content kept beside it as ".rewrite-<device>-<inode>" until the target is known complete.
// A save killed during that copy leaves the target part old, part new: the next open of the
// file (OpenRegularFile) or save over it finishes the copy from that file and removes it,
// and says so through the notice handler, once. Nothing happens when there is nothing to
// finish (one stat); a copy that is not ours is never used.
void FinishInterruptedRewrite(const QString& path);
// The same at a program's start for every rewrite a killed save left, wherever the file is:
// each rewrite under way is recorded in the user's state folder
// ($XDG_STATE_HOME/quillet/rewrites, else ~/.local/state/quillet/rewrites) until it is done.
void FinishInterruptedRewrites();

// Told, in one sentence naming the file, when an interrupted rewrite was finished (or could
// not be). The editor shows a box, the command line prints a line on standard error.
using SaveNoticeHandler = void (*)(const QString& message);
void SetSaveNoticeHandler(SaveNoticeHandler handler);

// Convenience: the whole content in one call; done, or why not.
FileResult WriteFileAtomically(const QString& path, const void* data, size_t size);

// Gives the file `from` the new name `to`; false with errno EEXIST when `to` already
// exists, which is never overwritten.
bool MoveAsideExclusive(const QString& from, const QString& to);

// True when both paths name the same existing file (device and inode).
bool IsSameFile(const QString& a, const QString& b);

}  // namespace files
