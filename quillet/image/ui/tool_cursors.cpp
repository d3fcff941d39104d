/*
 * Draws the editing tools' mouse cursors in code and hands them out by resource id. Each shape is
 * a lambda that Draw runs twice over one transparent pixmap, and the two numbers after it are the
 * hot spot, the pixel that counts as the pointer's position. ToolCursor builds a cursor when its
 * id is first asked for and answers later requests from a static map.
 */
#include "quillet/image/ui/tool_cursors.h"

#include "quillet/resources/quillet_ids.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

namespace image {

using namespace quillet;

namespace {

constexpr int kSize = 32;

// Draws `shape` twice: a white halo so the cursor shows on dark pictures, then black.
template <class F>
QPixmap Draw(F shape) {
  // A QPixmap needs the GUI application object, so a cursor must not be built during static
  // initialisation.
  QPixmap pm(kSize, kSize);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing, false);
  // White has to go first: its 3-pixel line keeps one pixel showing on either side of the black
  // one.
  shape(p, QPen(Qt::white, 3), Qt::white);
  shape(p, QPen(Qt::black, 1), Qt::black);
  return pm;
}

QCursor Pen() {
  // A pencil from the tip at the bottom left up to the right.
  return QCursor(Draw([](QPainter& p, const QPen& pen, const QColor&) {
                   p.setPen(pen);
                   p.drawLine(1, 30, 5, 22);
                   p.drawLine(1, 30, 9, 26);
                   p.drawLine(5, 22, 24, 3);
                   p.drawLine(9, 26, 28, 7);
                   p.drawLine(24, 3, 28, 7);
                   p.drawLine(20, 7, 24, 11);
                 }),
                 1, 30);
}

QCursor Eraser() {
  return QCursor(Draw([](QPainter& p, const QPen& pen, const QColor&) {
                   p.setPen(pen);
                   const QPoint block[] = {{1, 24}, {14, 11}, {24, 21}, {11, 30}, {1, 24}};
                   p.drawPolyline(block, 5);
                   p.drawLine(14, 11, 20, 5);
                   p.drawLine(20, 5, 30, 15);
                   p.drawLine(30, 15, 24, 21);
                 }),
                 2, 26);
}

QCursor Fill() {
  return QCursor(Draw([](QPainter& p, const QPen& pen, const QColor& color) {
                   p.setPen(pen);
                   const QPoint bucket[] = {{12, 4}, {26, 16}, {16, 28}, {4, 16}, {12, 4}};
                   p.drawPolyline(bucket, 5);
                   p.drawLine(4, 16, 26, 16);
                   // fillRect ignores the pen, hence the separate colour; black covers the white
                   // pass exactly, so the drip gets no halo.
                   p.fillRect(2, 18, 2, 8, color);  // the drip, where the paint lands
                 }),
                 2, 27);
}

QCursor SelectFill() {
  return QCursor(Draw([](QPainter& p, const QPen& pen, const QColor& color) {
                   p.setPen(pen);
                   p.drawLine(15, 2, 15, 28);
                   p.drawLine(2, 15, 28, 15);
                   p.drawRect(19, 19, 9, 9);
                   // The fill spans 21 to 26 inside an outline at 19 and 28; the ring between, at
                   // 20 and 27, stays white from the first pass.
                   p.fillRect(21, 21, 6, 6, color);
                 }),
                 15, 15);
}

QCursor Pick() {
  return QCursor(Draw([](QPainter& p, const QPen& pen, const QColor&) {
                   p.setPen(pen);
                   p.drawLine(1, 30, 16, 15);
                   p.drawLine(3, 30, 17, 17);
                   p.drawEllipse(QPoint(23, 8), 5, 5);
                   p.drawLine(14, 13, 19, 18);
                 }),
                 1, 30);
}

}  // namespace

QCursor ToolCursor(int id) {
  static std::map<int, QCursor> made;
  auto it = made.find(id);
  if (it != made.end()) return it->second;
  QCursor c;
  switch (id) {
    case IDCUR_PICK: c = Pick(); break;
    case IDCUR_ERASER: c = Eraser(); break;
    case IDCUR_PEN: c = Pen(); break;
    case IDCUR_SELECT_FILL: c = SelectFill(); break;
    case IDCUR_FILL: c = Fill(); break;
    // Returns before the store below, so unknown ids never add an entry to the map.
    default: return QCursor(Qt::ArrowCursor);
  }
  made[id] = c;
  return c;
}

}  // namespace image
