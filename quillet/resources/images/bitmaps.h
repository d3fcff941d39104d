#pragma once
// The editor's pictures by resource number: the button strips (130, 136, 137, 142, 143,
// 292, 293, 294; light grey 0xC0C0C0 is their transparent colour, kept as drawn here), the
// wizard's side picture 241 and the cursors (quillet::IDCUR_PALETTE, the palette window's crosshair).
#include <QCursor>
#include <QPixmap>

namespace quillet {

// The bitmap as drawn; a null pixmap for a number the program has no bitmap for.
QPixmap LoadBitmapResource(int id);
// The cursor with its hot spot; the arrow cursor for an unknown number.
QCursor LoadCursorResource(int id);

}  // namespace quillet
