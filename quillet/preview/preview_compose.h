#pragma once
// What the preview shows, composed from the file alone (never from what is on the screen),
// into a 3-bytes-per-pixel buffer (red, green, blue) covering `r` in logical-screen pixels.
//
// Frames are drawn with their transparency. A frame's disposal says what becomes of its
// rectangle before the next frame: 0 or 1 it stays, 2 it becomes the background colour,
// 3 it returns to what was there before the frame.
#include <QRect>
#include <cstdint>

class CPreviewFile;
class QImage;

namespace preview {

// Frame k over r on `under` (what is shown before it, RGB888 in logical-screen pixels):
// under's pixels, then frame k with its transparency.
void ComposeFrameOver(const CPreviewFile& file, int k, const QImage& under, const QRect& r, uint8_t* rgb);
// The area of frame k - 1 once its disposal (2 or 3) is done, just before frame k is drawn.
void ComposeDisposal(const CPreviewFile& file, int k, const QRect& r, uint8_t* rgb);
// The stopped view: the background and frame k alone.
void ComposeStill(const CPreviewFile& file, int k, const QRect& r, uint8_t* rgb);

// The earliest frame from which drawing frames `last` down to it (in file order) over the
// background fully determines r: searching down from `last`, frames with disposal 3 leave
// nothing; an opaque frame with disposal 0 or 1, or any frame with disposal 2, decides its
// rectangle. 0 when no such run of frames covers r.
int FindStartFrame(const CPreviewFile& file, int last, const QRect& r);

// Removes `cut` from `w` only when what is left is again a rectangle.
QRect SubtractRect(const QRect& w, const QRect& cut);

}  // namespace preview
