#pragma once
// Program start and end: settings in, the main editor window run modally, settings out.
#include <QString>

class QWidget;

// Runs the editor on `path` (may be empty). Returns the process exit code.
int InitInstance(const QString& path);
