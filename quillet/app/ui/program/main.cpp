// Quillet: the palette-index editor for animated GIF files.
#include "libs/platform/paths.h"
#include "quillet/app/ui/app.h"
#include "quillet/resources/images/program_icon.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillet"));
  QApplication::setWindowIcon(quillet::QuilletIcon());  // every window and box of the program
  QGuiApplication::setDesktopFileName(QStringLiteral("org.quillet.quillet"));
  const QStringList args = QApplication::arguments();
  // The first argument is a GIF file to open at start; further ones are ignored. It is made
  // absolute against the folder the program was started in, before anything moves it.
  return InitInstance(args.size() > 1 ? platform::AbsolutePath(args.at(1)) : QString());
}
