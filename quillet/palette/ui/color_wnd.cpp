/*
 * A sunken swatch that paints its colour and lets a left click replace it through CColorDlg. The
 * new colour is stored before the parent is notified, so a handler calling GetColor already gets
 * it.
 */
#include "quillet/palette/ui/color_wnd.h"

#include "libs/dialogs/ui/dialog_base.h"
#include "libs/platform/win_types.h"
#include "quillet/palette/ui/color_dlg.h"
#include "quillet/palette/ui/draw_color_rect.h"
#include "quillet/resources/quillet_ids.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

CColorWnd1::CColorWnd1(QWidget* parent) : QWidget(parent) {}

void CColorWnd1::SetColor(uint32_t color, bool repaint) {
  m_color = color;
  if (repaint) update();
}

void CColorWnd1::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  // Before :: the name palette means the namespace; palette() is the widget's own QPalette.
  palette::Draw3dFrame(p, r, palette().color(QPalette::Dark), palette().color(QPalette::Light));
  r.adjust(1, 1, -1, -1);
  palette::Draw3dFrame(p, r, palette().color(QPalette::Shadow), palette().color(QPalette::Button));
  r.adjust(1, 1, -1, -1);
  if (isEnabled()) {
    // QRect's right() and bottom() are inclusive but DrawColorRect's limits are exclusive, hence
    // the + 1.
    palette::DrawColorRect(p, r.left(), r.top(), r.right() + 1, r.bottom() + 1, m_color);
  } else {
    p.fillRect(r, palette().color(QPalette::Dark));
  }
}

void CColorWnd1::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return;
  CColorDlg chooser(m_color, CC_RGBINIT | CC_FULLOPEN, window());
  if (chooser.DoModal() != win::IDOK) return;
  m_color = chooser.GetColor();  // the dialog repaints once it has decided (Edit one colour)
  dialogs::NotifyParent(this, quillet::QN_COLOR_CLICKED);
}

// paintEvent fills with the colour only while enabled, so a change of that state needs a repaint.
void CColorWnd1::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::EnabledChange) update();
}
