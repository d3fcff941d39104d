/*
 * Swaps the last extension for .html, so "a.b.hlp" gives "a.b.html", provided that page exists.
 */
#include "libs/platform/help_page.h"

#include <QFileInfo>

namespace platform {

QString HelpPageFor(const QString& helpFile) {
  QFileInfo info(helpFile);
  QString page = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".html");
  return QFileInfo::exists(page) ? page : QString();
}

}  // namespace platform
