/*
 * Paints a flat button from one image of a list, or from its tool-tip text when there is no image.
 * The look supplied by the base class selects the edge colours and shifts a pressed picture.
 * m_imageList points either to the caller's list or to the button's own, so the drawing and size
 * code uses it without a null test.
 */
#include "quillet/image/ui/icon_button.h"

#include "libs/common/ui/paint_helpers.h"

#include <QPainter>

using common::CButtonTracker;

CIconButton::CIconButton(const QString& windowText, QWidget* parent)
    : CPictureButtonBase(parent), m_toolTipText(windowText.left(kMaxToolTip)), m_imageList(&m_ownImageList) {
  setToolTip(m_toolTipText);
}

void CIconButton::SetImageList(const common::CImageList* list, int index) {
  m_imageList = list ? list : &m_ownImageList;
  m_imageIndex = index;
  update();
}

QSize CIconButton::sizeHint() const {
  const QSize image = m_imageList->ImageSize();
  // Three pixels are added on each side: a 16 x 15 image asks for 22 x 21. Without a valid image
  // size a fixed size is used.
  return image.isValid() ? image + QSize(6, 6) : QSize(20, 18);
}

QImage CIconButton::CurrentImage() const { return m_imageList->Image(m_imageIndex); }

void CIconButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colors = palette();
  const CButtonTracker::Look look = GetLook();
  const QRect r = rect();
  if (look == CButtonTracker::Look::Sunken)
    common::Draw3dRect(painter, r, colors.color(QPalette::Dark), colors.color(QPalette::Light));
  else if (look == CButtonTracker::Look::Raised)
    common::Draw3dRect(painter, r, colors.color(QPalette::Light), colors.color(QPalette::Dark));
  // The fill leaves the outermost pixel alone, so it does not cover the edge just drawn.
  const QRect inner = r.adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
  painter.fillRect(inner, colors.color(QPalette::Button));

  const QImage image = CurrentImage();
  if (image.isNull()) {
    DrawText(painter, r);
    return;
  }
  // Centred; the halves are rounded down, then one pixel further when sunken.
  QPoint at(r.left() + (r.width() - image.width() + 2) / 2 - 1, r.top() + (r.height() - image.height() + 2) / 2 - 1);
  // A 16-pixel image in a 21-pixel button starts at (21 - 16 + 2) / 2 - 1 = 2, or at 3 when
  // sunken.
  if (look == CButtonTracker::Look::Sunken) at += QPoint(1, 1);
  common::DrawButtonPicture(painter, at, image, isEnabled(), colors);
}

void CIconButton::DrawText(QPainter& painter, const QRect& area) {
  const int flags = Qt::AlignCenter | Qt::TextSingleLine;
  if (isEnabled()) {
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(area, flags, m_toolTipText);
    return;
  }
  // The light copy, one pixel down and right, must come first; drawn second, it would cover parts
  // of the dark text.
  painter.setPen(palette().color(QPalette::Light));
  painter.drawText(area.translated(1, 1), flags, m_toolTipText);
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawText(area, flags, m_toolTipText);
}
