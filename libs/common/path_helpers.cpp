/*
 * Plain string operations on '/' that do not touch the file system; a path without a separator
 * splits into a name and an empty folder.
 */
#include "libs/common/path_helpers.h"

namespace common {

void zfdSplitPathname(const QString& path, QString* name, QString* folder) {
  const QString copy = path;  // outputs may alias the input
  qsizetype cut = copy.lastIndexOf(QLatin1Char('/'));
  QString n = cut < 0 ? copy : copy.mid(cut + 1);
  QString f = cut < 0 ? QString() : copy.left(cut + 1);
  if (name) *name = n;
  if (folder) *folder = f;
}

void zfdAddSlash(QString& path) {
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
}

// The size test keeps the root path "/" from becoming empty.
void zfdDelSlash(QString& path) {
  if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
}

}  // namespace common
