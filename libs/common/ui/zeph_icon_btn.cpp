/*
 * Cuts a small picture out of a larger bitmap, as the control text directs, and paints it on a
 * classic bevelled push button. SetPieceText parses the text, asks the installed loader for the
 * bitmap and stores the masked piece, and paintEvent then draws from that stored image alone. The
 * loader must therefore be set before buttons are made, as nothing fetches the picture again
 * later. Press tracking and click reports come from the base class.
 */
#include "libs/common/ui/zeph_icon_btn.h"

#include "libs/common/ui/paint_helpers.h"
#include "libs/dialogs/ui/dialog_base.h"

#include <QPainter>
#include <QRegularExpression>
#include <QtDebug>

namespace common {
namespace {
BitmapLoader g_loader = nullptr;

// The classic push-button bevel, two pixels deep.
void DrawBevel(QPainter& painter, QRect r, bool sunken, const QPalette& colors) {
  const QColor light = colors.color(QPalette::Light), midlight = colors.color(QPalette::Midlight);
  const QColor dark = colors.color(QPalette::Dark), shadow = colors.color(QPalette::Shadow);
  if (sunken) {
    Draw3dRect(painter, r, shadow, light);
    Draw3dRect(painter, r.adjusted(1, 1, -1, -1), dark, midlight);
  } else {
    Draw3dRect(painter, r, light, shadow);
    Draw3dRect(painter, r.adjusted(1, 1, -1, -1), midlight, dark);
  }
}
}  // namespace

// For example "12;0,16,16,15" gives bitmap 12 and a 16 by 15 piece at (0, 16). The pattern admits
// no sign, so a negative number fails to match, and `out` stays untouched on every failure.
bool ParseIconPiece(const QString& text, IconPiece* out) {
  static const QRegularExpression pattern(
      QStringLiteral(R"(^\s*(\d+)\s*;\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*$)"));
  const QRegularExpressionMatch m = pattern.match(text);
  if (!m.hasMatch()) return false;
  bool ok[5];
  const int id = m.captured(1).toInt(&ok[0]);
  const int x = m.captured(2).toInt(&ok[1]), y = m.captured(3).toInt(&ok[2]);
  const int w = m.captured(4).toInt(&ok[3]), h = m.captured(5).toInt(&ok[4]);
  for (bool b : ok) {
    if (!b) return false;  // digits beyond the range of int
  }
  if (id <= 0 || w <= 0 || h <= 0) return false;
  if (out) *out = IconPiece{id, QRect(x, y, w, h)};
  return true;
}

void SetIconBitmapLoader(BitmapLoader loader) { g_loader = loader; }

CZephIconBtn::CZephIconBtn(const QString& text, QWidget* parent) : CPictureButtonBase(parent) { SetPieceText(text); }

bool CZephIconBtn::SetPieceText(const QString& text) {
  // Cleared first, so a text that fails below leaves no picture from the earlier text behind.
  m_picture = QImage();
  IconPiece piece;
  if (!ParseIconPiece(text, &piece)) return false;
  const QPixmap bitmap = g_loader ? g_loader(piece.bitmapId) : QPixmap();
  // The piece must lie inside the bitmap; a piece reaching outside shows nothing.
  if (bitmap.isNull() || !bitmap.rect().contains(piece.rect)) return false;
  m_picture = MaskOutColor(bitmap.toImage().copy(piece.rect));
  update();
  return true;
}

CButtonTracker::Look CZephIconBtn::GetLook() const {
  const CButtonTracker::Look look = Tracker().GetLook();
  return look == CButtonTracker::Look::Sunken ? look : CButtonTracker::Look::Raised;
}

// A 16 by 15 picture gives 22 by 21, the same size as a blank button. The 6 extra pixels are the
// two-pixel bevel on both sides plus one free pixel each, which leaves room for the pressed shift.
QSize CZephIconBtn::sizeHint() const { return m_picture.isNull() ? QSize(22, 21) : m_picture.size() + QSize(6, 6); }

void CZephIconBtn::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool sunken = GetLook() == CButtonTracker::Look::Sunken;
  QColor face = palette().color(QPalette::Button);
  // Held down by SetCheck and not being pressed: a lighter face, as a latched button shows.
  if (Tracker().Checked() && !Tracker().Pressed()) {
    const QColor light = palette().color(QPalette::Light);
    face = QColor((face.red() + light.red()) / 2, (face.green() + light.green()) / 2, (face.blue() + light.blue()) / 2);
  }
  painter.fillRect(rect(), face);
  DrawBevel(painter, rect(), sunken, palette());
  if (m_picture.isNull()) return;
  QPoint at((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2);
  // The picture moves down and right with the sunken bevel, so the face seems to be pushed in.
  if (sunken) at += QPoint(1, 1);
  DrawButtonPicture(painter, at, m_picture, isEnabled(), palette());
}

CZephIconBtn* AttachZephIconBtn(dialogs::CDialogBase& dialog, int id) {
  for (const dialogs::ControlTemplate& control : dialog.Template().controls) {
    if (control.id != id) continue;
    const QString text = control.text ? QString::fromUtf8(control.text) : QString();
    auto* button = new CZephIconBtn(text, &dialog);
    if (button->Picture().isNull()) qWarning("picture button %d: no picture for \"%s\"", id, qPrintable(text));
    // Gives the button the placeholder's rectangle and the id that a later click reports.
    dialog.AttachControl(id, button);
    return button;
  }
  return nullptr;
}

// Sets no control id: the CDialogBase constructor does that after the factory returns.
QWidget* CreateZephIconBtn(const QString& text, QWidget* parent) {
  auto* button = new CZephIconBtn(text, parent);
  if (button->Picture().isNull()) qWarning("picture button: no picture for \"%s\"", qPrintable(text));
  return button;
}

}  // namespace common
