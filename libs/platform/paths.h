#pragma once
// Paths as the file system takes them: its length limit, and the absolute form every
// document path is kept in.
#include <QString>

namespace platform {

// The longest path the file system takes, in bytes of its UTF-8 form with the terminating
// NUL (Linux PATH_MAX). Paths are never cut to the classic 260-character limit.
constexpr int kPathMaxBytes = 4096;

// `path` made absolute against the current folder, with "." and ".." steps and doubled
// separators removed; empty stays empty. A document path is kept in this form from the
// moment it is set, so a later change of the current folder (the Open dialog makes one)
// cannot move the file a save writes.
QString AbsolutePath(const QString& path);
// The same against `base` instead of the current folder.
QString AbsolutePath(const QString& path, const QString& base);

}  // namespace platform
