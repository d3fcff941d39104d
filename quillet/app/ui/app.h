#pragma once
// Program start and end: settings in, the main editor window run modally, settings out.
#include <QString>

class QWidget;

namespace editor {

// F1 and the Help buttons of the editor's dialogs open the manual at each dialog's section
// (HelpContextOfDialog); installed at start.
void InstallDialogHelp();

}  // namespace editor

// Runs the editor on `path` (may be empty). Returns the process exit code.
int InitInstance(const QString& path);
