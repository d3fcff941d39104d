#include "libs/dialogs/ui/text_fit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <algorithm>
#include <cmath>

namespace dialogs {
namespace {

constexpr int kGap = 1;     // pixels kept between neighbours
constexpr int kMargin = 3;  // pixels kept from the dialog's and a group's edge

// The text as drawn: a single '&' marks the mnemonic and takes no room.
QString Shown(QString text) {
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  text.remove(QLatin1Char('&'));
  text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return text;
}

bool SameRow(const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); }

// The free span of the row a control sits in: from the nearest control or edge on its left to
// the nearest on its right.
std::pair<int, int> FreeSpan(const QWidget* control, const std::vector<QWidget*>& controls, int dialogWidth) {
  const QRect r = control->geometry();
  int left = kMargin;
  int right = dialogWidth - kMargin;
  for (const QWidget* other : controls) {
    if (other == control) continue;
    const QRect o = other->geometry();
    if (qobject_cast<const QGroupBox*>(other) && o.contains(r)) {
      left = std::max(left, o.left() + kMargin);
      right = std::min(right, o.right() - kMargin);
      continue;
    }
    if (!SameRow(r, o)) continue;
    if (o.left() > r.right()) right = std::min(right, o.left() - kGap);
    else if (o.right() < r.left()) left = std::max(left, o.right() + 1 + kGap);
  }
  return {left, right};
}

// The nearest control to the right of `control` on its row, or null.
QWidget* RightNeighbour(const QWidget* control, const std::vector<QWidget*>& controls) {
  const QRect r = control->geometry();
  QWidget* nearest = nullptr;
  for (QWidget* other : controls) {
    const QRect o = other->geometry();
    if (other == control || !SameRow(r, o) || o.left() <= r.right() || qobject_cast<QGroupBox*>(other)) continue;
    if (!nearest || o.left() < nearest->x()) nearest = other;
  }
  return nearest;
}

// Moves `control` up to `wanted` pixels to the right, pushing the controls after it on its
// row into the room they have; answers how far it moved.
int PushRight(QWidget* control, int wanted, const std::vector<QWidget*>& controls, int dialogWidth, int depth = 0) {
  int room = FreeSpan(control, controls, dialogWidth).second - control->geometry().right();
  if (room < wanted && depth < 4)
    if (QWidget* next = RightNeighbour(control, controls))
      room += PushRight(next, wanted - room, controls, dialogWidth, depth + 1);
  const int moved = std::clamp(room, 0, wanted);
  control->move(control->pos() + QPoint(moved, 0));
  return moved;
}

}  // namespace

int TextWidthNeeded(const QWidget* control) {
  if (auto* check = qobject_cast<const QCheckBox*>(control))
    return check->text().isEmpty() ? 0 : check->sizeHint().width();
  if (auto* radio = qobject_cast<const QRadioButton*>(control))
    return radio->text().isEmpty() ? 0 : radio->sizeHint().width();
  if (auto* button = qobject_cast<const QPushButton*>(control)) {
    if (button->text().isEmpty()) return 0;
    const QStyle* style = button->style();
    return QFontMetrics(button->font()).horizontalAdvance(Shown(button->text())) +
           style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
           2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
  }
  if (auto* label = qobject_cast<const QLabel*>(control)) {
    const QFontMetrics fm(label->font());
    // A rectangle of several lines lets the text wrap; only a one-line label must be wide enough.
    if (label->text().isEmpty() || label->text().contains(QLatin1Char('\n')) || label->height() >= 2 * fm.lineSpacing())
      return 0;
    const QString text = label->buddy() ? Shown(label->text()) : label->text();
    // Rounded up from the exact advance: a wrapping label one fraction of a pixel short
    // breaks its last word onto a line it has no room for.
    const int advance = int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(text)));
    return advance + 2 * label->margin() + label->contentsMargins().left() + label->contentsMargins().right();
  }
  return 0;
}

int FitTextControls(const std::vector<QWidget*>& controls, int dialogWidth) {
  int grow = 0;
  for (QWidget* control : controls) {
    const int needed = TextWidthNeeded(control);
    QRect r = control->geometry();
    if (needed <= r.width()) continue;
    const auto [left, right] = FreeSpan(control, controls, dialogWidth);
    r.setRight(std::max(r.right(), std::min(right, r.left() + needed - 1)));
    r.setLeft(std::min(r.left(), std::max(left, r.right() - needed + 1)));
    // Still short: the controls after it on the row may move into the room beyond them.
    if (r.width() < needed)
      if (QWidget* next = RightNeighbour(control, controls))
        r.setRight(r.right() + PushRight(next, needed - r.width(), controls, dialogWidth));
    // Nothing on its right but the dialog's edge: the dialog makes the room.
    if (r.width() < needed && right == dialogWidth - kMargin) {
      grow = std::max(grow, needed - r.width());
      r.setWidth(needed);
    }
    control->setGeometry(r);
  }
  return grow;
}

}  // namespace dialogs
