/*
 * Turns XPM text arrays compiled into the program into Qt pixmaps and cursors by resource number,
 * so a picture needs no file at run time and an unknown number gets a harmless default.
 */
#include "quillet/resources/images/bitmaps.h"

// The pictures are XPM sources drawn by draw_bitmaps.py.
#include "quillet/resources/images/bitmap_130.xpm"
#include "quillet/resources/images/bitmap_136.xpm"
#include "quillet/resources/images/bitmap_137.xpm"
#include "quillet/resources/images/bitmap_142.xpm"
#include "quillet/resources/images/bitmap_143.xpm"
#include "quillet/resources/images/bitmap_241.xpm"
#include "quillet/resources/images/bitmap_292.xpm"
#include "quillet/resources/images/bitmap_293.xpm"
#include "quillet/resources/images/bitmap_294.xpm"
#include "quillet/resources/images/cursor_1101.xpm"

#include "quillet/resources/quillet_ids.h"

namespace quillet {

using namespace quillet;

namespace {
struct BitmapSource {
  int id;
  const char* const* xpm;
};
const BitmapSource kBitmaps[] = {
    {130, bitmap_130_xpm}, {136, bitmap_136_xpm}, {137, bitmap_137_xpm},
    {142, bitmap_142_xpm}, {143, bitmap_143_xpm}, {IDB_WIZARD_SIDE, bitmap_241_xpm},
    {292, bitmap_292_xpm}, {293, bitmap_293_xpm}, {294, bitmap_294_xpm},
};
}  // namespace

// A linear search is enough for so short a table, and the pixmap is built anew from its XPM on
// each match.
QPixmap LoadBitmapResource(int id) {
  for (const BitmapSource& b : kBitmaps) {
    if (b.id == id) return QPixmap(b.xpm);
  }
  return QPixmap();
}

QCursor LoadCursorResource(int id) {
  // The hot spot is pixel (8, 8), counted from the picture's top left.
  if (id == IDCUR_PALETTE) return QCursor(QPixmap(cursor_1101_xpm), 8, 8);
  return QCursor(Qt::ArrowCursor);
}

}  // namespace quillet
