/*
 * Maps a help file name to an HTML page in the same folder and opens it through the desktop's URL
 * handler. WinHelp relies on HelpPageFor for the existence check and shows a message box when it
 * comes back empty.
 */
#include "libs/platform/ui/win_help.h"

#include "libs/platform/modal.h"
#include "libs/platform/win_types.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace platform {

QString HelpPageFor(const QString& helpFile) {
  QFileInfo info(helpFile);
  // Only the last extension is replaced, so "guide.v2.hlp" looks for "guide.v2.html". A relative
  // name is resolved against the current directory.
  QString page = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".html");
  return QFileInfo::exists(page) ? page : QString();
}

bool WinHelp(QWidget* owner, const QString& helpFile, unsigned command, int context) {
  if (command == HELP_QUIT) return true;  // nothing stays open on our side
  QString page = HelpPageFor(helpFile);
  if (page.isEmpty()) {
    Modal().MessageBox(owner,
                       QStringLiteral("No help is installed for this program (%1 was not found).")
                           .arg(QFileInfo(helpFile).completeBaseName() + QStringLiteral(".html")),
                       QStringLiteral("Help"), win::MB_ICONASTERISK);
    return false;
  }
  QUrl url = QUrl::fromLocalFile(page);
  // The fragment is set separately because a '#' passed to fromLocalFile would become part of the
  // path. Context 12 gives "#context-12".
  url.setFragment(QStringLiteral("context-%1").arg(context));
  // The result tells whether the desktop accepted the request, not whether the page has the
  // anchor.
  return QDesktopServices::openUrl(url);
}

}  // namespace platform
