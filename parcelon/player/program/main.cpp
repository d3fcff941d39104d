// exe-qt.qxe: the Qt player (packages start with parcelon/linux_player now). A package is this program followed by the
// appended animation, files and texts and the 180-byte trailer; the player reads them from
// the end of its own file and shows them.
//   PACKAGE               plays the show
//   PACKAGE --describe    prints what the package holds
//   exe.qxe --play FILE   plays the data appended to another package (Parcelon's "Показать"
//                         for a package made for Windows, whose player is a Win32 program)
#include "libs/dialogs/modal.h"
#include "libs/dialogs/ui/qt_modal.h"
#include "libs/platform/win_types.h"
#include "parcelon/format/package_description.h"
#include "parcelon/player/package_reader.h"
#include "parcelon/player/ui/animation_window.h"
#include "parcelon/player/ui/desktop_seams.h"
#include "parcelon/player/ui/player_show.h"

#include <QApplication>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {

// Our own file, read through /proc so that a package moved or deleted while it starts
// (a browser's download folder, a test's temporary folder) is still read whole.
QString OwnFile() {
  const QString proc = QStringLiteral("/proc/self/exe");
  return QFileInfo::exists(proc) ? proc : QCoreApplication::applicationFilePath();
}

constexpr int kDamaged = parcelon::kExitDamaged;  // exit code of a package that cannot be shown

int Describe(const QString& self) {
  std::string text;
  const int code = parcelon::DescribePackage(parcelon::OpenPackageFile(self), text);
  std::fwrite(text.data(), 1, text.size(), stdout);
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const char* other = nullptr;  // the package named by --play
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--play") == 0 && i + 1 < argc) other = argv[++i];
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--describe") == 0) {
      QCoreApplication core(argc, argv);  // no display needed to describe
      return Describe(other ? QFile::decodeName(other) : OwnFile());
    }
  QApplication app(argc, argv);
  dialogs::InstallQtPlatform();
  const QString self = other ? QFile::decodeName(other) : OwnFile();

  parcelon::CSteadyClock clock;
  parcelon::CQtAudioOutput audio;
  parcelon::CDesktopUrlOpener urls;
  parcelon::PlayerSeams seams;
  seams.clock = &clock;
  seams.audio = &audio;
  seams.urls = &urls;
  seams.random = [] { return QRandomGenerator::global()->generate(); };

  parcelon::CPlayerShow show(self, seams);
  QObject::connect(&show, &parcelon::CPlayerShow::Finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
  QScreen* screen = QGuiApplication::primaryScreen();
  const text::Expected<void, QString> begun =
      screen ? show.Begin(screen->availableGeometry()) : text::Unexpected(QString());
  if (!begun) {
    QString why = begun.error();
    if (why.isEmpty()) why = QStringLiteral("There is no screen to show the animation on.");
    parcelon::ReportToStderr(why);
    dialogs::Modal().MessageBox(nullptr, why, QStringLiteral("Parcelon"), win::MB_OK | win::MB_ICONHAND);
    return kDamaged;
  }
  // Benchmarks time the start-up: with PARCELON_PLAYER_BENCH=first-frame the player ends as
  // soon as the first frame has been painted.
  if (qEnvironmentVariable("PARCELON_PLAYER_BENCH") == QLatin1String("first-frame"))
    QObject::connect(show.Animation(), &parcelon::CAnimationWindow::FirstFramePainted, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
  return app.exec();
}
