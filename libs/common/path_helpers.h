#pragma once
// Path helpers of the shared library, on this platform's separator ('/').
#include <QString>

namespace common {

// Splits `path` into file name and folder (folder keeps its trailing separator);
// either output may be null or the input itself.
void zfdSplitPathname(const QString& path, QString* name, QString* folder);
// Adds / removes one trailing separator, in place.
void zfdAddSlash(QString& path);
void zfdDelSlash(QString& path);

}  // namespace common
