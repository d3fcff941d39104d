/*
 * Runs the same drawing callback afresh for each size instead of resizing one bitmap.
 */
#include "libs/common/drawn_icon.h"

#include <QPainter>
#include <QPixmap>

namespace common {

QImage DrawIcon(int size, const std::function<void(QPainter&)>& draw) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  // At 16 pixels one unit is a quarter pixel.
  p.scale(size / 64.0, size / 64.0);
  draw(p);
  return image;
}

QIcon IconAtUsualSizes(const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(QPixmap::fromImage(DrawIcon(size, draw)));
  return icon;
}

}  // namespace common
