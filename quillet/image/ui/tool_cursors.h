#pragma once
// The editor's tool cursors, drawn in code, by their quillet::IDCUR_ ids (pick, eraser, pen,
// select & fill, fill). Any other id gives the arrow.
#include <QCursor>

namespace image {

QCursor ToolCursor(int id);

}  // namespace image
