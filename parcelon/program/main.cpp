// Parcelon: turns an animated GIF into a self-playing program.
#include "libs/dialogs/ui/qt_modal.h"
#include "libs/platform/system.h"
#include "libs/platform/win_types.h"
#include "parcelon/authoring_window.h"
#include "parcelon/parcelon_icon.h"
#include "parcelon/parcelon_strings.h"
#include "parcelon/startup.h"
#include "parcelon/ui/packager_dlg.h"
#include "parcelon/ui/ready_dlg.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QStringList given;
  for (int i = 1; i < argc; ++i) given << QString::fromLocal8Bit(argv[i]);
  if (parcelon::IsHelpRequest(given)) {
    // No window and no display needed: a terminal asked.
    std::fputs(parcelon::UsageText().toLocal8Bit().constData(), stdout);
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setWindowIcon(parcelon::ParcelonIcon());  // every window and box of the program
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quillet.parcelon"));
  dialogs::InstallQtPlatform();
  parcelon::InstallParcelonStrings();

  // The whole command line is one GIF path, as the authoring program passes it.
  QStringList args = QCoreApplication::arguments();
  args.removeFirst();
  const parcelon::StartupDecision start = parcelon::DecideStartup(args.join(QLatin1Char(' ')));
  if (!start.run) return 1;

  parcelon::CPackagerDlg packager(start.exportMode, start.gifPath, platform::ProgramFolder());
  if (packager.DoModal() == win::IDOK) {
    parcelon::CReadyDlg ready(packager.OutputPath(), packager.Target(), platform::ProgramFolder());
    ready.DoModal();
    if (start.exportMode) parcelon::Authoring().Enable(true);
  }
  return 0;
}
