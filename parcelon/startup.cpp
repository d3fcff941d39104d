#include "parcelon/startup.h"

#include "libs/dialogs/modal.h"
#include "libs/platform/paths.h"
#include "libs/platform/strings.h"
#include "libs/platform/win_types.h"
#include "parcelon/authoring_window.h"
#include "parcelon/parcelon_strings.h"

#include <QFile>
#include <QFileInfo>

namespace parcelon {

StartupDecision DecideStartup(const QString& commandLine) {
  StartupDecision d;
  if (!commandLine.isEmpty()) {
    // Not a regular file is not an image either; checking first keeps a FIFO from blocking.
    QFile file(commandLine);
    if (!QFileInfo(commandLine).isFile() || !file.open(QIODevice::ReadOnly)) {
      dialogs::Modal().MessageBox(nullptr, platform::LoadString(IDS_IMAGE_MISSING),
                                  platform::LoadString(IDS_CAPTION_WARNING), win::MB_OK);
      return d;
    }
  }
  d.run = true;
  // A file given without the authoring program (the desktop's "Open with") is where the user
  // wants to start: the dialog shows it, and it can still be changed.
  if (!commandLine.isEmpty())
    d.gifPath = platform::AbsolutePath(commandLine);  // before the dialog moves the current folder
  if (!commandLine.isEmpty() && Authoring().Find()) {
    Authoring().Enable(false);
    d.exportMode = true;
  }
  return d;
}

bool IsHelpRequest(const QStringList& args) {
  return args.size() == 1 && (args.front() == QLatin1String("--help") || args.front() == QLatin1String("-h"));
}

QString UsageText() {
  return QStringLiteral(
      "Использование: parcelon [ФАЙЛ.gif]\n"
      "               parcelon --help\n"
      "\n"
      "Parcelon собирает из анимации GIF, звука (.wav или .mid) и сообщения программу, которая\n"
      "сама показывает анимацию. ФАЙЛ.gif, если он указан, открывается как анимация.\n"
      "Справка: Parcelon.html рядом с программой (кнопка «Помощь» или F1 в окне).\n");
}

}  // namespace parcelon
