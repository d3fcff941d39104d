#pragma once
// Help: opens the program's help page for `helpFile` (the page with the same name and the
// extension .html beside it) at the given context, or says plainly that none is installed.
#include <QString>

class QWidget;

namespace platform {

constexpr unsigned HELP_CONTEXT = 0x1;
constexpr unsigned HELP_QUIT = 0x2;

// Returns true when a help page was opened.
bool WinHelp(QWidget* owner, const QString& helpFile, unsigned command, int context);
// The page WinHelp would open for `helpFile` (empty when none exists).
QString HelpPageFor(const QString& helpFile);

}  // namespace platform
