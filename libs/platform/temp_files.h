#pragma once
// Temporary folder and unique temporary files, created exclusively (never by a predictable
// name that an existing file or link could stand in for).
#include <QString>

namespace platform {

// The system's temporary folder with a trailing separator ($TMPDIR, else /tmp/);
// empty when it does not exist.
QString GetTempPath();

// Creates a new empty file "<folder>/<prefix><unique>.tmp" (prefix: up to 3 characters are
// used, as the classic call does) with mode 0600 and returns its path; empty on failure.
QString GetTempFileName(const QString& folder, const QString& prefix);

}  // namespace platform
