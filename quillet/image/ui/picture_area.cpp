/*
 * Gives a scroll area the set-up its picture windows share and draws the frame around a picture.
 */
#include "quillet/image/ui/picture_area.h"

#include "libs/dialogs/ui/dialog_base.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QScrollBar>

namespace image {

namespace {
constexpr int kLineStep = 4;  // view pixels per scroll-bar arrow click
}

void SetUpPictureArea(QAbstractScrollArea& area, int controlId) {
  dialogs::SetControlId(&area, controlId);
  area.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);  // the client edge
  area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area.horizontalScrollBar()->setSingleStep(kLineStep);
  area.verticalScrollBar()->setSingleStep(kLineStep);
  // Qt no longer clears the viewport before a paint, so the paint handler must fill the whole
  // damaged area.
  area.viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void PaintPictureFrame(QPainter& painter, const PixelBox& image) {
  // The box's right and bottom are exclusive, so they already lie outside: columns 0 to 9 get
  // lines at -1 and 10.
  const int l = image.left - 1, t = image.top - 1, r = image.right, b = image.bottom;
  painter.setPen(QColor(0x80, 0x80, 0x80));
  painter.drawLine(l, t, r, t);
  painter.drawLine(l, t, l, b);
  painter.setPen(Qt::white);
  painter.drawLine(l, b, r, b);
  painter.drawLine(r, t, r, b);
}

}  // namespace image
