// Developer tool: draws the editor for the README, once with a file just opened and once in
// the middle of an edit (zoomed frame, pen strokes, the fill tool, a palette selection).
//   quillet_grab FILE.gif OPENED.png EDITING.png
// The file is shown as it is named: copy it to a neutral folder first (the README's are taken
// from /home/user/Pictures).
#include "libs/dialogs/ui/qt_modal.h"
#include "quillet/app/ui/editor_dlg.h"
#include "quillet/base/settings.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <QApplication>
#include <QStyleFactory>
#include <QTest>
#include <cstdio>

using namespace quillet;

namespace {

// A pen stroke through frame pixels, as the mouse would draw it.
void Stroke(CImageEditWnd* image, Qt::MouseButton button, std::initializer_list<QPoint> points) {
  auto at = [image](const QPoint& p) {
    const ZPoint s = image->ImageToScreen(ZPoint{p.x(), p.y()});
    return QPoint(s.x + image->Zoom() / 2, s.y + image->Zoom() / 2);
  };
  QTest::mousePress(image->viewport(), button, {}, at(*points.begin()));
  for (const QPoint& p : points) QTest::mouseMove(image->viewport(), at(p));
  QTest::mouseRelease(image->viewport(), button, {}, at(*(points.end() - 1)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FILE.gif OPENED.png EDITING.png\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  InstallQuilletStrings();
  base::ResetSettingsToDefaults();
  CEditorDlg dialog(QString::fromLocal8Bit(argv[1]));
  if (!dialog.Create()) return 1;
  QApplication::processEvents();  // the file named opens once the window is up
  if (!dialog.Document()) return 1;
  if (!dialog.grab().save(QString::fromLocal8Bit(argv[2]))) return 1;

  // Mid-edit: the third frame at 4X, two strokes in the foreground and background colours.
  dialog.Notify(ID_NEXT_FRAME, 0);
  dialog.Notify(ID_NEXT_FRAME, 0);
  for (int i = 0; i < 3; ++i) dialog.Notify(ID_ZOOM_IN, 0);
  CImageEditWnd* image = dialog.ImageWindow();
  QWidget* palette = dialog.GetDlgItem(IDC_PALETTE);
  // The palette window's cell of an entry in its first row (eight cells across).
  auto cell = [palette](int index) { return QPoint(palette->width() * (2 * index + 1) / 16, 20); };
  // Pick the colours to draw with, as a user does: press a swatch, click an entry, release it.
  const std::pair<int, int> picks[] = {{IDC_FOREGROUND_SWATCH, 2}, {IDC_BACKGROUND_SWATCH, 1}};
  for (const auto& [swatch, index] : picks) {
    QTest::mouseClick(dialog.GetDlgItem(swatch), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mouseClick(palette, Qt::LeftButton, {}, cell(index));
    QTest::mouseClick(dialog.GetDlgItem(swatch), Qt::LeftButton, {}, QPoint(4, 4));
  }
  Stroke(image, Qt::LeftButton, {{4, 6}, {14, 10}, {24, 8}, {34, 14}});
  Stroke(image, Qt::RightButton, {{6, 20}, {16, 18}, {30, 22}});
  dialog.Notify(ID_TOOL_FILL, 0);
  QTest::mouseClick(palette, Qt::LeftButton, {}, cell(5));
  QTest::mouseClick(palette, Qt::LeftButton, Qt::ShiftModifier, cell(7));
  QApplication::processEvents();
  return dialog.grab().save(QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
