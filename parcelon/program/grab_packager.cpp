// Developer tool: draws dialog 101 with a GIF style chosen into a PNG, for the README.
//   parcelon_grab OUT.png [GIF]   (uses the program folder beside the parcelon program; the
//   animation is GIF, by default the folder's logo.gif)
#include "libs/platform/system.h"
#include "parcelon/parcelon_strings.h"
#include "parcelon/parcelon_templates.h"
#include "parcelon/ui/packager_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyleFactory>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s OUT.png [GIF]\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const QString out = QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1]));  // the dialog changes folder
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  parcelon::InstallParcelonStrings();
  const QString folder =
      QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")) + QLatin1Char('/');
  parcelon::CPackagerDlg dlg(false, {}, folder);
  dlg.Create();
  dlg.SetItemText(parcelon::IDC_GIF_EDIT,
                  argc == 3 ? QString::fromLocal8Bit(argv[2]) : folder + QStringLiteral("logo.gif"));
  dlg.SetItemText(parcelon::IDC_OUTPUT_EDIT, QStringLiteral("/home/user/открытка.exe"));
  auto* styles = dlg.Item<QListWidget>(parcelon::IDC_STYLE_LIST);
  const auto items = styles->findItems(QStringLiteral("blue_window.gif"), Qt::MatchExactly);
  if (items.isEmpty()) return 1;
  styles->setCurrentItem(items.first());
  dlg.Item<QPlainTextEdit>(parcelon::IDC_MESSAGE)->setPlainText(QStringLiteral("С днём рождения!"));
  dlg.Item<QAbstractButton>(parcelon::IDC_URL_CHECK)->click();
  dlg.SetItemText(parcelon::IDC_URL, QStringLiteral("http://example.org/"));
  QApplication::processEvents();
  return dlg.grab().save(out) ? 0 : 1;
}
