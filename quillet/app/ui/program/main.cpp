// Quillet: the palette-index editor for animated GIF files.
#include "quillet/app/ui/app.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillet"));
  const QStringList args = QApplication::arguments();
  // The first argument is a GIF file to open at start; further ones are ignored.
  return InitInstance(args.size() > 1 ? args.at(1) : QString());
}
