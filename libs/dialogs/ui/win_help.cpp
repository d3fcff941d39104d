/*
 * Turns a help file and context into a local page address and hands it to the installed opener or,
 * when that is empty, to the desktop; both failures end in a message box and false.
 */
#include "libs/dialogs/ui/win_help.h"

#include "libs/dialogs/modal.h"
#include "libs/platform/win_types.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace dialogs {
namespace {

// Created empty on first use; WinHelp tests for that to choose the desktop.
HelpOpener& Opener() {
  static HelpOpener opener;
  return opener;
}

}  // namespace

// The context becomes the fragment, so context 12 ends in "#context-12".
QUrl HelpAddress(const QString& page, int context) {
  QUrl url = QUrl::fromLocalFile(page);
  url.setFragment(QStringLiteral("context-%1").arg(context));
  return url;
}

HelpOpener SetHelpOpener(HelpOpener opener) {
  HelpOpener previous = std::move(Opener());
  Opener() = std::move(opener);
  return previous;
}

}  // namespace dialogs

namespace platform {

bool WinHelp(QWidget* owner, const QString& helpFile, unsigned command, int context) {
  // Answered before the page lookup, so quitting never raises the box about missing help.
  if (command == HELP_QUIT) return true;  // the browser keeps its own windows
  QString page = HelpPageFor(helpFile);
  if (page.isEmpty()) {
    dialogs::Modal().MessageBox(owner,
                                QStringLiteral("No help is installed for this program (%1 was not found).")
                                    .arg(QFileInfo(helpFile).completeBaseName() + QStringLiteral(".html")),
                                QStringLiteral("Help"), win::MB_ICONASTERISK);
    return false;
  }
  const QUrl url = dialogs::HelpAddress(page, context);
  // A false result from either route leads to the box below.
  if (dialogs::Opener() ? dialogs::Opener()(url) : QDesktopServices::openUrl(url)) return true;
  // No browser could be started: the manual is still there to be read.
  dialogs::Modal().MessageBox(owner,
                              QStringLiteral("No web browser could be started to show the manual. It is the file\n%1\n"
                                             "(the section \"%2\").")
                                  .arg(QDir::toNativeSeparators(page), url.fragment()),
                              QStringLiteral("Help"), win::MB_ICONASTERISK);
  return false;
}

}  // namespace platform
