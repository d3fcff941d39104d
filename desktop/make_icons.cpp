// Build-time tool: draws the programs' icons into a hicolor icon tree.
//   make_icons OUT_FOLDER  ->  OUT_FOLDER/hicolor/<n>x<n>/apps/<id>.png for every usual size
#include "parcelon/parcelon_icon.h"
#include "quillet/resources/images/program_icon.h"

#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons OUT_FOLDER\n");
    // Exit status 2 marks wrong usage; a failure to write returns 1.
    return 2;
  }
  const QString root = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor/");
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    // One arg call fills both places, so 16 gives "16x16/apps/".
    const QString folder = root + QStringLiteral("%1x%1/apps/").arg(size);
    // mkpath also succeeds when the folder already exists, so the tool can run again over its own
    // output. The first failure ends the chain and the run.
    if (!QDir().mkpath(folder) ||
        !quillet::DrawQuilletIcon(size).save(folder + QStringLiteral("org.quillet.quillet.png")) ||
        !parcelon::DrawParcelonIcon(size).save(folder + QStringLiteral("org.quillet.parcelon.png"))) {
      std::fprintf(stderr, "make_icons: cannot write the icons of %d pixels in %s\n", size, qPrintable(folder));
      return 1;
    }
  }
  return 0;
}
