#include "quillet/palette/ui/color_wnd.h"

#include "libs/platform/modal.h"
#include "libs/platform/ui/dialog_base.h"
#include "quillet/palette/ui/draw_color_rect.h"
#include "quillet/resources/quillet_ids.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

CColorWnd1::CColorWnd1(QWidget* parent) : QWidget(parent) {}

void CColorWnd1::SetColor(uint32_t colour, bool repaint) {
  m_colour = colour;
  if (repaint) update();
}

void CColorWnd1::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  auto frame = [&p](const QRect& rc, const QColor& topLeft, const QColor& bottomRight) {
    p.setPen(topLeft);
    p.drawLine(rc.topLeft(), rc.topRight());
    p.drawLine(rc.topLeft(), rc.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(rc.bottomLeft(), rc.bottomRight());
    p.drawLine(rc.topRight(), rc.bottomRight());
  };
  frame(r, palette().color(QPalette::Dark), palette().color(QPalette::Light));
  r.adjust(1, 1, -1, -1);
  frame(r, palette().color(QPalette::Shadow), palette().color(QPalette::Button));
  r.adjust(1, 1, -1, -1);
  if (isEnabled()) {
    DrawColorRect(p, r.left(), r.top(), r.right() + 1, r.bottom() + 1, m_colour);
  } else {
    p.fillRect(r, palette().color(QPalette::Dark));
  }
}

void CColorWnd1::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  auto chosen = platform::Modal().ChooseColor(window(), m_colour);
  if (!chosen) return;
  m_colour = *chosen;
  platform::NotifyParent(this, quillet::QN_COLOR_CLICKED);
}

void CColorWnd1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}
