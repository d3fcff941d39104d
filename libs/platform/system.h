#pragma once
// Small system services: milliseconds since start, the warning beep, starting a program.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace platform {

uint32_t GetTickCount();  // milliseconds, wraps like the classic counter

// Beeps through the hook the UI layer installs (QApplication::beep); counts every call so
// tests can see that a beep was asked for.
void MessageBeep(unsigned type = 0);
int BeepCount();
void SetBeepHook(void (*hook)());

// Starts `program` with `arguments`, no shell involved; false when it cannot be started.
bool StartProgram(const QString& program, const QStringList& arguments);

// Folder of the running program, with a trailing separator.
QString ProgramFolder();

}  // namespace platform
