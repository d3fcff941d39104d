/*
 * Runs Qt's message, file, colour and font dialogs behind the ModalUi calls, translating
 * Win32-style flags, filters, colours and font heights on the way in and the user's answers on the
 * way out. A cancelled file or colour dialog gives an empty optional; a cancelled font dialog
 * gives false and leaves the caller's font as it was. The busy arrow and the boxes share Qt's
 * stack of override cursors, so each push needs its own pop. InstallQtPlatform registers the
 * object and the hooks.
 */
#include "libs/dialogs/ui/qt_modal.h"

#include "libs/dialogs/ui/win_help.h"

#include "libs/imaging/cpalette.h"
#include "libs/platform/system.h"
#include "libs/platform/wait_cursor.h"
#include "libs/platform/win_types.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTreeView>
#include <algorithm>

namespace dialogs {
namespace {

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
  switch (style & win::MB_ICONMASK) {
    case win::MB_ICONHAND: return QMessageBox::Critical;
    case win::MB_ICONQUESTION: return QMessageBox::Question;
    case win::MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case win::MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}
// The widget dialog's detail view gives every column the same starting width, which cuts the
// size and the date: those columns follow their contents, the name takes the rest, and the
// dialog opens wide enough for all four.
void FitFileColumns(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>();
  if (!view) return;  // the desktop's own dialog
  QHeaderView* header = view->header();
  header->setStretchLastSection(false);
  // This sets the mode of all columns, so the stretch for column 0 has to come after it or it
  // would be overwritten.
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
  dialog.resize(std::max(dialog.sizeHint().width(), 760), std::max(dialog.sizeHint().height(), 460));
}

void ShowWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
void RestoreCursor() { QApplication::restoreOverrideCursor(); }
void ShowArrowCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }

// A box raised in the middle of a long step (a damaged file's notice during an open) takes
// the normal arrow while it is up: the user has to answer it.
class CursorLiftedForBox {
 public:
  // Pushes an arrow only when a wait is counted and Qt really shows an override cursor; m_lifted
  // remembers this, so the destructor pops exactly what was pushed here.
  CursorLiftedForBox() : m_lifted(platform::WaitCursorDepth() > 0 && QApplication::overrideCursor()) {
    if (m_lifted) QApplication::setOverrideCursor(Qt::ArrowCursor);
  }
  ~CursorLiftedForBox() {
    if (m_lifted) QApplication::restoreOverrideCursor();
  }
  // A copy would pop the cursor stack a second time and take the wait cursor off too early.
  CursorLiftedForBox(const CursorLiftedForBox&) = delete;
  CursorLiftedForBox& operator=(const CursorLiftedForBox&) = delete;

 private:
  bool m_lifted;
};

QColor ColorOf(uint32_t c) { return QColor(platform::GetRValue(c), platform::GetGValue(c), platform::GetBValue(c)); }

}  // namespace

QComboBox* AddFontColorList(QFontDialog& dialog, uint32_t current) {
  auto* list = new QComboBox(&dialog);
  list->setObjectName(QStringLiteral("fontColour"));
  // The colour is stored as a uint32_t in the entry's data, and ChooseFont reads it back as the
  // same type.
  auto add = [list](uint32_t color, const QString& name) {
    QPixmap swatch(16, 12);
    swatch.fill(ColorOf(color));
    list->addItem(QIcon(swatch), name, QVariant::fromValue(color));
  };
  // Entries go in table order, so an index into the table is also a row of the list.
  for (const NamedColor& c : kStandardFontColors) add(c.color, QString::fromLatin1(c.name));
  int index = StandardFontColorIndex(current);
  if (index < 0) {
    // The top byte is masked off so that the entry holds a plain 0x00BBGGRR value. The new entry
    // is the last one, hence count() - 1 as its index.
    add(current & 0x00FFFFFF, QStringLiteral("Custom"));
    index = list->count() - 1;
  }
  list->setCurrentIndex(index);
  auto* label = new QLabel(QStringLiteral("&Colour:"), &dialog);
  label->setBuddy(list);
  // Under the style boxes in the "Effects" group, where the platform's chooser has it.
  const QList<QGroupBox*> groups = dialog.findChildren<QGroupBox*>();
  QLayout* effects = groups.isEmpty() ? nullptr : groups.first()->layout();
  if (effects) {
    effects->addWidget(label);
    effects->addWidget(list);
  } else if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
    // Read once before anything is added, because each addWidget below the last row raises
    // rowCount(). A grid of 8 rows gets the label in row 8 and the list in row 9.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(list, row + 1, 0);
  }
  return list;
}

int QtModalUi::MessageBox(QWidget* owner, const QString& text, const QString& caption, unsigned style) {
  // Declared before the box, so it is destroyed after it and the arrow stays for as long as the
  // box exists.
  CursorLiftedForBox arrow;
  QMessageBox box(IconOf(style), caption, text, QMessageBox::NoButton, owner);
  switch (style & win::MB_TYPEMASK) {
    case win::MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case win::MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case win::MB_YESNOCANCEL: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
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
    default:
      // A plain OK box answers IDOK however it was closed. Any other type that gets here answers
      // IDOK only if a button was clicked, and IDCANCEL otherwise.
      return (style & win::MB_TYPEMASK) == win::MB_OK ? win::IDOK : box.clickedButton() ? win::IDOK : win::IDCANCEL;
  }
}

std::unique_ptr<QFileDialog> MakeFileDialog(const FileDialogRequest& r, QCheckBox** check) {
  auto dialog = std::make_unique<QFileDialog>(r.owner, r.title, r.initialPath, QtFilter(r.filter));
  dialog->setAcceptMode(r.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // The order of the tests decides when several are set: folder wins over save, and save over
  // multiple.
  dialog->setFileMode(r.folder     ? QFileDialog::Directory
                      : r.save     ? QFileDialog::AnyFile
                      : r.multiple ? QFileDialog::ExistingFiles
                                   : QFileDialog::ExistingFile);
  dialog->setOption(QFileDialog::ShowDirsOnly, r.folder);
  // The sense is inverted: Qt asks before overwriting unless told not to, while the request asks
  // for the question with a flag.
  dialog->setOption(QFileDialog::DontConfirmOverwrite, !(r.flags & win::OFN_OVERWRITEPROMPT));
  if (!r.defaultExtension.isEmpty()) dialog->setDefaultSuffix(r.defaultExtension);
  *check = nullptr;
  if (!r.checkBoxText.isEmpty()) {
    // The extra check box lives in the non-native dialog's layout, below the file fields.
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    *check = new QCheckBox(r.checkBoxText, dialog.get());
    (*check)->setChecked(r.checkBoxState);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout()))
      grid->addWidget(*check, grid->rowCount(), 0, 1, grid->columnCount());
  }
  if (!r.helpFile.isEmpty()) {
    // The shortcut belongs to the dialog and ends with it. The lambda holds its own copies of the
    // file and context, as the request may be gone by the time F1 is pressed.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), dialog.get());
    QObject::connect(help, &QShortcut::activated, dialog.get(),
                     [d = dialog.get(), file = r.helpFile, context = r.helpContext] {
                       platform::WinHelp(d, file, platform::HELP_CONTEXT, context);
                     });
  }
  // Comes last because a check box forces the widget dialog above, and only that one has a tree
  // view to find.
  FitFileColumns(*dialog);
  return dialog;
}

std::optional<FileDialogResult> QtModalUi::FileDialog(const FileDialogRequest& r) {
  QCheckBox* check = nullptr;
  std::unique_ptr<QFileDialog> dialog = MakeFileDialog(r, &check);
  // The test for an empty selection also protects first() below, which needs at least one entry.
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
  FileDialogResult result;
  result.path = dialog->selectedFiles().first();
  if (r.multiple) result.paths = dialog->selectedFiles();
  // Without a check box the caller gets back the state it passed in. The box belongs to the
  // dialog, so it is read while the dialog still exists.
  result.checkBoxState = check ? check->isChecked() : r.checkBoxState;
  return result;
}

std::optional<uint32_t> QtModalUi::ChooseColor(QWidget* owner, uint32_t initial) {
  QColor start(platform::GetRValue(initial), platform::GetGValue(initial), platform::GetBValue(initial));
  QColor chosen = QColorDialog::getColor(start, owner);
  // getColor reports a cancel as an invalid colour, which keeps it apart from a chosen black.
  if (!chosen.isValid()) return std::nullopt;
  return platform::RGB(uint8_t(chosen.red()), uint8_t(chosen.green()), uint8_t(chosen.blue()));
}

bool QtModalUi::ChooseFont(QWidget* owner, FontChoice& font) {
  QFont start(font.faceName);
  // The sign of the height is dropped, so -16 and 16 both open at 16 pixels; 0 leaves the size to
  // Qt's default.
  if (font.height != 0) start.setPixelSize(std::abs(font.height));
  start.setItalic(font.italic);
  start.setUnderline(font.underline);
  start.setStrikeOut(font.strikeOut);
  // Only two weights pass through the dialog: 700 and above opens as bold, anything lower as
  // normal, and the answer is written back as 700 or 400.
  start.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
  // A face that is not installed opens on what fontconfig draws it with (Arial: Liberation
  // Sans), not on the dialog's first family.
  start.setFamily(QFontInfo(start).family());
  QFontDialog dialog(start, owner);
  dialog.setOption(QFontDialog::DontUseNativeDialog, true);  // the colour list lives in its layout
  // Read before exec(), while the dialog still shows the family it opened on rather than the
  // user's choice.
  const QString openedOn = dialog.currentFont().family();
  QComboBox* colors = font.effects ? AddFontColorList(dialog, font.color) : nullptr;
  if (dialog.exec() != QDialog::Accepted) return false;
  const QFont chosen = dialog.selectedFont();
  font.faceName = FaceNameAfterDialog(font.faceName, openedOn, chosen.family());
  // Without effects there is no list, and the caller's colour stays untouched.
  if (colors) font.color = colors->currentData().value<uint32_t>();
  // Qt's dialog cannot limit its size list; a size outside the limits comes back clamped.
  const double dpi = owner && owner->screen() ? owner->screen()->logicalDotsPerInchY() : 96.0;
  // pixelSize() is -1 for a font sized in points, so pointSizeF() is used then. At 96 dpi, 16
  // pixels become 16 * 72 / 96 = 12 points.
  double points = chosen.pixelSize() > 0 ? chosen.pixelSize() * 72.0 / dpi : chosen.pointSizeF();
  // A limit of 0 means no limit. The maximum is applied last, so it wins if the two cross.
  if (font.minPointSize > 0) points = std::max<double>(points, font.minPointSize);
  if (font.maxPointSize > 0) points = std::min<double>(points, font.maxPointSize);
  // Converts back with rounding: 10 points at 96 dpi give 13.33 + 0.5, cut to 13, and the height
  // is stored as -13.
  int pixels = int(points * dpi / 72 + 0.5);
  font.height = -pixels;
  font.weight = chosen.bold() ? 700 : 400;
  font.italic = chosen.italic();
  font.underline = chosen.underline();
  font.strikeOut = chosen.strikeOut();
  return true;
}

void InstallQtPlatform() {
  // Static because SetModalUi is given a pointer to it, which has to stay valid after this
  // function returns.
  static QtModalUi ui;
  SetModalUi(&ui);
  platform::SetBeepHook([] { QApplication::beep(); });
  // RestoreCursor stands in twice because it pops whichever cursor was pushed last, wait or arrow.
  platform::SetWaitCursorHooks({&ShowWaitCursor, &RestoreCursor, &ShowArrowCursor, &RestoreCursor});
}

}  // namespace dialogs
