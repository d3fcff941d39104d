#pragma once
// How Parcelon starts: a command-line GIF path, and export mode when the authoring program's
// window exists as well.
#include <QString>
#include <QStringList>

namespace parcelon {

struct StartupDecision {
  bool run = false;         // false: the program ends (message already shown)
  bool exportMode = false;  // the authoring window was found and is now disabled
  QString gifPath;          // the command line made absolute (empty without one)
};

StartupDecision DecideStartup(const QString& commandLine);

// `parcelon --help` (or -h) alone: the usage goes to standard output and the program ends
// with 0, before any window or box, as quillet-cli does.
bool IsHelpRequest(const QStringList& args);
QString UsageText();

}  // namespace parcelon
