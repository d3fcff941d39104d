#pragma once
// Where a program's help page is: the help file a program names ("Quillet.hlp") stands for the
// page with the same name and the extension .html in the same folder.
#include <QString>

namespace platform {

// The page for `helpFile` (an absolute path), or empty when it is not installed.
QString HelpPageFor(const QString& helpFile);

}  // namespace platform
