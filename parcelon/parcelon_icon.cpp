#include "parcelon/parcelon_icon.h"

#include "libs/common/drawn_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace parcelon {
namespace {

void Paint(QPainter& p) {
  // The parcel: a brown box with a lighter lid and a string across it.
  const QColor outline(0x4e, 0x34, 0x2e);
  p.setPen(QPen(outline, 2.5));
  p.setBrush(QColor(0xc6, 0x8b, 0x59));
  p.drawRoundedRect(QRectF(5, 18, 54, 40), 4, 4);
  p.setBrush(QColor(0xd7, 0xa8, 0x6e));
  p.drawRoundedRect(QRectF(3, 10, 58, 12), 3, 3);
  p.fillRect(QRectF(29, 10, 6, 48), QColor(0xb7, 0x1c, 0x1c));

  // The film strip on the front with the play mark.
  const QRectF film(11, 28, 42, 24);
  p.setPen(Qt::NoPen);
  p.fillRect(film, QColor(0x21, 0x21, 0x21));
  for (int i = 0; i < 6; ++i) {
    p.fillRect(QRectF(13.5 + i * 7, 29.5, 3.5, 3), QColor(0xee, 0xee, 0xee));
    p.fillRect(QRectF(13.5 + i * 7, 47.5, 3.5, 3), QColor(0xee, 0xee, 0xee));
  }
  QPainterPath play;
  play.moveTo(27, 34);
  play.lineTo(40, 40);
  play.lineTo(27, 46);
  play.closeSubpath();
  p.fillPath(play, QColor(0x66, 0xbb, 0x6a));
}

}  // namespace

QImage DrawParcelonIcon(int size) { return common::DrawIcon(size, Paint); }
QIcon ParcelonIcon() { return common::IconAtUsualSizes(Paint); }

}  // namespace parcelon
