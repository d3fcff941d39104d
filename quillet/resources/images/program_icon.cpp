#include "quillet/resources/images/program_icon.h"

#include "libs/common/drawn_icon.h"

#include <QPainter>
#include <QPainterPath>

namespace quillet {

namespace {

// A 4 × 4 palette: sixteen well-spread colours, as a small indexed image would have.
constexpr QRgb kCells[16] = {0xffe53935, 0xfffb8c00, 0xfffdd835, 0xff43a047, 0xff00897b, 0xff039be5,
                             0xff3949ab, 0xff8e24aa, 0xffd81b60, 0xff6d4c41, 0xff757575, 0xffffffff,
                             0xff000000, 0xff7cb342, 0xff00acc1, 0xffffb300};

void Paint(QPainter& p) {
  QPainterPath frame;
  frame.addRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
  p.fillPath(frame, QColor(0x26, 0x32, 0x38));
  for (int i = 0; i < 16; ++i) {
    const QRectF cell(9 + (i % 4) * 12, 9 + (i / 4) * 12, 10.5, 10.5);
    p.fillRect(cell, QColor::fromRgb(kCells[i]));
  }

  // The quill: a white feather from the lower left to the upper right with a dark nib.
  QPainterPath feather;
  feather.moveTo(14, 54);
  feather.cubicTo(22, 34, 38, 16, 58, 6);
  feather.cubicTo(52, 24, 36, 42, 14, 54);
  p.setPen(QPen(QColor(0x26, 0x32, 0x38), 2.5));
  p.setBrush(QColor(0xfa, 0xfa, 0xfa));
  p.drawPath(feather);
  p.setPen(QPen(QColor(0x26, 0x32, 0x38), 3.5, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(14, 54), QPointF(8, 60));
}

}  // namespace

QImage DrawQuilletIcon(int size) { return common::DrawIcon(size, Paint); }
QIcon QuilletIcon() { return common::IconAtUsualSizes(Paint); }

}  // namespace quillet
