#pragma once
// Temporary folder and unique temporary files, created exclusively (never by a predictable
// name that an existing file or link could stand in for).
#include <QString>
#include <QStringList>
#include <functional>

// The two calls named after the system's own keep the stand-in layer's namespace.
namespace platform {

// The system's temporary folder with a trailing separator ($TMPDIR, else /tmp/);
// empty when it does not exist.
QString GetTempPath();

// Creates a new empty file "<folder>/<prefix><unique>.tmp" (prefix: up to 3 characters are
// used, as the classic call does) with mode 0600 and returns its path; empty on failure.
QString GetTempFileName(const QString& folder, const QString& prefix);

}  // namespace platform

namespace files {

// A new temporary file (named and made as GetTempFileName does) held (HoldTempFile) from the
// moment it has its name until this object goes, which removes it: an editor started
// meanwhile never takes it for a left-over. A save that replaces it (AtomicFile puts a new
// file under its name) hands the new file's hold on, so the content stays held too.
class HeldTempFile {
 public:
  HeldTempFile(const QString& folder, const QString& prefix);
  ~HeldTempFile();  // Remove()
  HeldTempFile(const HeldTempFile&) = delete;
  HeldTempFile& operator=(const HeldTempFile&) = delete;

  const QString& Path() const { return m_path; }  // empty when no file could be made
  // Removes the file now (when its name still names what this object holds) and lets go.
  void Remove();

 private:
  friend void PassHoldTo(int fd);
  QString m_path;
  int m_fd = -1;
};

// Called by a writer that has just put the new file `fd` under a name: a HeldTempFile of
// this process whose name that is now holds the new file.
void PassHoldTo(int fd);

// Marks an open temporary file as in use by this process (an exclusive flock, released by
// the kernel when the process ends, however it ends). False when another process holds it.
bool HoldTempFile(int fd);

// Removes temporary files of earlier runs that ended without cleaning up: in `folder`,
// regular files named <prefix>XXXXXX.tmp for one of `prefixes`, owned by this user and not
// held (HoldTempFile) by a running process. Links and other users' files are left alone.
// Returns how many were removed.
int RemoveStaleTempFiles(const QString& folder, const QStringList& prefixes);
// The same for the files in `folder` whose names `matches` accepts.
int RemoveUnheldFiles(const QString& folder, const std::function<bool(const QString&)>& matches);

// Temporary folders made as "<prefix>XXXXXX" (QTemporaryDir): HoldTempFolder marks one as in
// use (an exclusive flock on the folder) for as long as the descriptor it returns is open
// (-1 when it could not be held); RemoveStaleTempFolders removes, at start-up, the ones in
// `folder` that no running process holds, with the regular files they hold, and returns how
// many it removed. Folders of other users, links, and folders holding anything but regular
// files are left alone.
int HoldTempFolder(const QString& path);
int RemoveStaleTempFolders(const QString& folder, const QString& prefix);

}  // namespace files
