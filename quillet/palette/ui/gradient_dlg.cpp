/*
 * Lets the user choose the two end colours of a ramp. Each swatch keeps its own colour and the
 * dialog stores no copy, so From and To read the swatches and reflect a choice as soon as it is
 * made.
 */
#include "quillet/palette/ui/gradient_dlg.h"

#include "libs/imaging/cpalette.h"
#include "libs/platform/win_types.h"
#include "quillet/palette/ui/color_dlg.h"
#include "quillet/palette/ui/draw_color_rect.h"
#include "quillet/resources/palette_templates.h"
#include "quillet/resources/quillet_ids.h"

#include <QMouseEvent>
#include <QPainter>

CGradientDlg::CGradientDlg(uint32_t from, uint32_t to, QWidget* owner)
    : CDialogBase(templates::Gradient(), owner), m_from(new CGradientSwatch(from, this)),
      m_to(new CGradientSwatch(to, this)) {
  AttachControl(quillet::IDC_GRADIENT_FROM, m_from);
  AttachControl(quillet::IDC_GRADIENT_TO, m_to);
}

uint32_t CGradientDlg::From() const { return m_from->Color(); }
uint32_t CGradientDlg::To() const { return m_to->Color(); }

void CGradientDlg::SetSwatchCursor(const QCursor& cursor) {
  m_from->setCursor(cursor);
  m_to->setCursor(cursor);
}

CGradientSwatch::CGradientSwatch(uint32_t color, QWidget* parent) : QWidget(parent), m_color(color) {}

void CGradientSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QRect r = rect();
  palette::Draw3dFrame(p, r, Qt::black, Qt::white);
  r.adjust(1, 1, -1, -1);
  palette::Draw3dFrame(p, r, QColor(128, 128, 128), QColor(192, 192, 192));
  // Each frame costs one pixel per side, so a 20 by 20 swatch leaves 16 by 16 for the colour.
  r.adjust(1, 1, -1, -1);
  p.fillRect(r, QColor(platform::GetRValue(m_color), platform::GetGValue(m_color), platform::GetBValue(m_color)));
}

void CGradientSwatch::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // The chooser starts from the present colour. Unless it ends with IDOK, m_color stays as it is.
  CColorDlg chooser(m_color, CC_RGBINIT, window());
  if (chooser.DoModal() != win::IDOK) return;
  m_color = chooser.GetColor();
  update();
}
