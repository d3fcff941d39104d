#pragma once
// What the scrolling picture windows share (the image view, the preview's view): the
// client edge, bars under the window's own control with 4-pixel arrow steps, and the 3-D
// frame around the picture.
#include "libs/imaging/imaging_types.h"

class QAbstractScrollArea;
class QPainter;

namespace image {

// Control id, client edge, bars hidden until laid out, opaque painting.
void SetUpPictureArea(QAbstractScrollArea& area, int controlId);
// A one-pixel 3-D frame just outside `image` (client pixels): grey 0x808080 above and left,
// white below and right.
void PaintPictureFrame(QPainter& painter, const PixelBox& image);

}  // namespace image
