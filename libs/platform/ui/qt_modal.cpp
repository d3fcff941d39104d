/*
 * Shows Qt's dialogs behind the ModalUi interface. Windows-style flags, filters, packed colours
 * and font heights are translated on the way in, and the user's answer on the way back. Message
 * and file boxes also lift a showing wait cursor for as long as they are up, by stacking an arrow
 * on Qt's override cursors.
 */
#include "libs/platform/ui/qt_modal.h"

#include "libs/platform/system.h"
#include "libs/platform/cpalette.h"
#include "libs/platform/wait_cursor.h"
#include "libs/platform/win_types.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace platform {
namespace {

// Qt reads the patterns from the parentheses, separated by spaces, so a list already in the text
// is cut off first: "Images (*.gif)" with "*.gif;*.png" becomes "Images (*.gif *.png)". Entries
// are joined with ";;".
QString QtFilter(const QString& filter) {
  QStringList parts;
  for (const auto& [text, pattern] : ParseFilter(filter)) {
    QString patterns = pattern;
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    parts << QStringLiteral("%1 (%2)").arg(text.section(QLatin1Char('('), 0, 0).trimmed(), patterns);
  }
  return parts.join(QStringLiteral(";;"));
}

QMessageBox::Icon IconOf(unsigned style) {
  // The icon codes are compared whole, not bit by bit: MB_ICONEXCLAMATION (0x30) has the bits of
  // both MB_ICONHAND (0x10) and MB_ICONQUESTION (0x20).
  switch (style & win::MB_ICONMASK) {
    case win::MB_ICONHAND: return QMessageBox::Critical;
    case win::MB_ICONQUESTION: return QMessageBox::Question;
    case win::MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case win::MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}
void ShowWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void RestoreCursor() { QApplication::restoreOverrideCursor(); }

// A box raised in the middle of a long step (a damaged file's notice during an open) takes
// the normal arrow while it is up: the user has to answer it.
class CursorLiftedForBox {
 public:
  // The depth also counts waits that put no cursor on screen, so an override cursor must really be
  // there. The answer is kept, so the destructor pops exactly what was pushed even if the depth
  // has changed meanwhile.
  CursorLiftedForBox() : m_lifted(WaitCursorDepth() > 0 && QApplication::overrideCursor()) {
    if (m_lifted) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~CursorLiftedForBox() {
    if (m_lifted) QApplication::restoreOverrideCursor();
  }
  CursorLiftedForBox(const CursorLiftedForBox&) = delete;
  CursorLiftedForBox& operator=(const CursorLiftedForBox&) = delete;

 private:
  bool m_lifted;
};
}  // namespace

int QtModalUi::MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style) {
  // Declared before the box, so it is destroyed after it and the arrow lasts as long as the box.
  CursorLiftedForBox arrow;
  QMessageBox box(IconOf(style), caption, text, QMessageBox::NoButton, owner);
  switch (style & win::MB_TYPEMASK) {
    case win::MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case win::MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case win::MB_YESNOCANCEL:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  if (style & win::MB_DEFBUTTON2) {
    QList<QAbstractButton*> buttons = box.buttons();
    if (buttons.size() > 1) box.setDefaultButton(qobject_cast<QPushButton*>(buttons[1]));
  }
  switch (box.exec()) {
    case QMessageBox::Yes: return win::IDYES;
    case QMessageBox::No: return win::IDNO;
    case QMessageBox::Cancel: return win::IDCANCEL;
    // A plain OK box has one answer, so it gives IDOK however it was closed. Ok in a box with
    // Cancel also lands here and needs a clicked button to count.
    default: return (style & win::MB_TYPEMASK) == win::MB_OK ? win::IDOK
                    : box.clickedButton() ? win::IDOK : win::IDCANCEL;
  }
}

std::optional<FileDialogResult> QtModalUi::FileDialog(const FileDialogRequest& r) {
  CursorLiftedForBox arrow;
  QFileDialog dialog(r.owner, r.title, r.initialPath, QtFilter(r.filter));
  dialog.setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(r.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Qt's option is the negative of the flag, hence the inversion: without OFN_OVERWRITEPROMPT an
  // existing file is accepted unasked.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !(r.flags & win::OFN_OVERWRITEPROMPT));
  if (!r.defaultExtension.isEmpty()) dialog.setDefaultSuffix(r.defaultExtension);
  QCheckBox* check = nullptr;
  if (!r.checkBoxText.isEmpty()) {
    // The extra check box lives in the non-native dialog's layout, below the file fields.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The dialog owns the check box, so its state must be read before this function returns.
    check = new QCheckBox(r.checkBoxText, &dialog);
    check->setChecked(r.checkBoxState);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
      grid->addWidget(check, grid->rowCount(), 0, 1, grid->columnCount());
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileDialogResult result;
  result.path = dialog.selectedFiles().first();
  // Without a check box the caller gets back the state it passed in.
  result.checkBoxState = check ? check->isChecked() : r.checkBoxState;
  return result;
}

std::optional<uint32_t> QtModalUi::ChooseColor(QWidget* owner, uint32_t initial) {
  QColor start(GetRValue(initial), GetGValue(initial), GetBValue(initial));
  QColor chosen = QColorDialog::getColor(start, owner);
  // An invalid colour is how Qt reports that the user cancelled.
  if (!chosen.isValid()) return std::nullopt;
  return RGB(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue()));
}

// `font` is both input and result; it is written only after the user accepts, so a cancel leaves
// it untouched.
bool QtModalUi::ChooseFont(QWidget* owner, FontChoice& font) {
  QFont start(font.faceName);
  // Either sign of the height gives the same pixel size; 0 leaves the size to Qt.
  if (font.height != 0) start.setPixelSize(std::abs(font.height));
  start.setItalic(font.italic);
  start.setUnderline(font.underline);
  start.setStrikeOut(font.strikeOut);
  // Weights are reduced to two steps, here and on return: 600 is shown as normal and comes back as
  // 400.
  start.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
  bool ok = false;
  QFont chosen = QFontDialog::getFont(&ok, start, owner);
  if (!ok) return false;
  font.faceName = chosen.family();
  // Qt's dialog cannot limit its size list; a size outside the limits comes back clamped.
  const double dpi = owner && owner->screen() ? owner->screen()->logicalDotsPerInchY() : 96.0;
  // pixelSize() is -1 for a font sized in points. At 96 dpi, 16 pixels are 12 points; with a
  // maximum of 10 the size becomes 10 * 96 / 72 = 13.3, rounded to 13, and the height returned is
  // -13. A limit of 0 means no limit.
  double points = chosen.pixelSize() > 0 ? chosen.pixelSize() * 72.0 / dpi : chosen.pointSizeF();
  if (font.minPointSize > 0) points = std::max<double>(points, font.minPointSize);
  if (font.maxPointSize > 0) points = std::min<double>(points, font.maxPointSize);
  int pixels = int(points * dpi / 72 + 0.5);
  font.height = -pixels;
  font.weight = chosen.bold() ? 700 : 400;
  font.italic = chosen.italic();
  font.underline = chosen.underline();
  font.strikeOut = chosen.strikeOut();
  return true;
}

void InstallQtPlatform() {
  // Static because its address is handed out and must stay valid after this function returns.
  static QtModalUi ui;
  SetModalUi(&ui);
  SetBeepHook([] { QApplication::beep(); });
  SetWaitCursorHooks({&ShowWaitCursor, &RestoreCursor});
}

}  // namespace platform
