#pragma once
// Help: opens the program's help page for `helpFile` (see help_page.h) at the section of the
// given context (the anchor "context-<number>") in the desktop's browser, or says plainly that
// none is installed.
#include "libs/platform/help_page.h"

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

// The call and its commands keep the stand-in layer's names, as callers written against the
// system's help call expect them.
namespace platform {

constexpr unsigned HELP_CONTEXT = 0x1;
constexpr unsigned HELP_QUIT = 0x2;

// Returns true when a help page was opened; when no browser could be started a box gives the
// page's path.
bool WinHelp(QWidget* owner, const QString& helpFile, unsigned command, int context);

}  // namespace platform

namespace dialogs {

// The address WinHelp opens for a context of a page.
QUrl HelpAddress(const QString& page, int context);

// Shows a help address; the default hands it to the desktop (QDesktopServices). Tests install
// one that records the address. Returns the previous opener; an empty one restores the default.
using HelpOpener = std::function<bool(const QUrl&)>;
HelpOpener SetHelpOpener(HelpOpener opener);

}  // namespace dialogs
