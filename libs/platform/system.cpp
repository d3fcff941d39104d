/*
 * Offers a few process-level services through Qt: a clock, a counted beep, program starts and the
 * program's folder.
 */
#include "libs/platform/system.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

namespace platform {
namespace {
int g_beeps = 0;
void (*g_beepHook)() = nullptr;
}  // namespace

uint32_t GetTickCount() {
  // The clock starts at the first call, and 32 bits of milliseconds last about 49.7 days.
  static QElapsedTimer timer = [] {
    QElapsedTimer t;
    t.start();
    return t;
  }();
  return uint32_t(timer.elapsed());
}

void MessageBeep(unsigned) {
  ++g_beeps;
  if (g_beepHook) g_beepHook();
}
int BeepCount() { return g_beeps; }
void SetBeepHook(void (*hook)()) { g_beepHook = hook; }

bool StartProgram(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

QString ProgramFolder() {
  // applicationDirPath needs an application object; without one the current directory is used.
  QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir;
}

}  // namespace platform
