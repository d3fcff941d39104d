/*
 * Paints the flat fill and the one-pixel frame that colour swatches are built from.
 */
#include "quillet/palette/ui/draw_color_rect.h"

#include <QColor>
#include <QPainter>

namespace palette {

void DrawColorRect(QPainter& painter, int left, int top, int right, int bottom, uint32_t color) {
  if (right <= left || bottom <= top) return;
  // Red is the low byte: 0x000080FF gives red 255, green 128, blue 0.
  const QColor rgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
  painter.fillRect(left, top, right - left, bottom - top, rgb);
}

void Draw3dFrame(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
  painter.setPen(topLeft);
  painter.drawLine(r.topLeft(), r.topRight());
  painter.drawLine(r.topLeft(), r.bottomLeft());
  // Drawn second, this colour takes the shared bottom-left and top-right corner pixels.
  painter.setPen(bottomRight);
  painter.drawLine(r.bottomLeft(), r.bottomRight());
  painter.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace palette
