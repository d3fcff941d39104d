#pragma once
// Where a save really goes. Every writer of the programs (documents, optimised copies,
// palette files, packages, the settings store) asks this one place, so the same target is
// treated the same way whatever is being saved:
//  - symbolic links are followed to the end as the kernel follows them: each relative link is
//    read against the real folder it lives in (links in the folders above it resolved); the
//    file at the end is what is written (a dangling link creates its target);
//  - a folder is refused;
//  - a character or block device, FIFO or socket is written directly (`-o /dev/null`), never
//    replaced by a regular file;
//  - a read-only file is refused unless the caller forces it (as `cp -f` would);
//  - a regular file with one name is replaced by renaming a complete new file over it,
//    keeping its mode and, where permitted, its owner and group;
//  - a regular file with more than one hard link is rewritten in place (see AtomicFile).
#include "libs/files/file_error.h"

#include <sys/types.h>
#include <QString>

namespace files {

// Standard output as a save target (quillet-cli's `-o -`).
extern const char kStandardOutputPath[];

enum class TargetKind {
  kNewFile,  // nothing there yet
  kReplace,  // a regular file with one name
  kInPlace,  // a regular file with other hard links
  kDirect,   // device, FIFO, socket or standard output
};

struct SaveTarget {
  QString path;  // fully resolved
  TargetKind kind = TargetKind::kNewFile;
  mode_t mode = 0;  // of the existing file
  uid_t owner = 0;
  gid_t group = 0;
  bool standardOutput = false;
};

// Where `path` really goes, or why it cannot be written at all (for example "'/tmp/x': Is a
// directory").
text::Expected<SaveTarget, FileError> ResolveSaveTarget(const QString& path);

// quillet-cli's --force: read-only targets are replaced too. Off unless set.
void SetForceReadOnlyTargets(bool force);

}  // namespace files
