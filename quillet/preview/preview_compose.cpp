/*
 * Builds RGB pixels for an area of the preview from the file's header and frames. To undo a frame,
 * ComposeDisposal redraws the frames below it over the background; FindStartFrame spares it those
 * that later ones cover, shrinking the open area with SubtractRect. The caller supplies a buffer
 * of width * height * 3 bytes for r.
 */
#include "quillet/preview/preview_compose.h"

#include "quillet/base/helpers.h"
#include "quillet/preview/preview_file.h"

#include <QImage>
#include <cstring>

namespace preview {

namespace {

uint32_t BackgroundColor(const CGifHdr& header) {
  // The mask keeps the index within 0 to 255. Red goes into the low byte: an entry of 1, 2, 3
  // gives 0x030201.
  const platform::PALETTEENTRY& c = header.GetPalette()->entries[header.Background() & 0xFF];
  return uint32_t(c.peRed) | uint32_t(c.peGreen) << 8 | uint32_t(c.peBlue) << 16;
}

// Frames from..to (inclusive) over r as their disposals leave them for the frame after.
void DrawHistory(const CPreviewFile& file, int from, int to, const QRect& r, uint8_t* rgb) {
  const CGifHdr& header = *file.Header();
  for (int j = from; j <= to; ++j) {
    const CGifNode& f = file.Frame(j);
    switch (f.GetDisposal()) {
      case 2: base::FillRgbRect(f.GetFrameRect(), r, rgb, BackgroundColor(header)); break;
      case 3: break;  // put back as it was: as if never drawn
      default: f.DrawToRgb(header.GetPalette()->entries, r, rgb, false);
    }
  }
}

}  // namespace

QRect SubtractRect(const QRect& w, const QRect& cut) {
  const QRect common = w.intersected(cut);
  if (common.isEmpty()) return w;
  if (common == w) return QRect();
  // The rest is a rectangle only when the cut spans a full side and touches an end. From rows 0 to
  // 9, a full-width cut of rows 0 to 3 leaves 4 to 9; a cut of rows 4 to 5 or of a corner leaves w
  // whole.
  const bool fullWidth = common.left() == w.left() && common.right() == w.right();
  const bool fullHeight = common.top() == w.top() && common.bottom() == w.bottom();
  QRect left = w;
  if (fullWidth && common.top() == w.top()) left.setTop(common.bottom() + 1);
  else if (fullWidth && common.bottom() == w.bottom()) left.setBottom(common.top() - 1);
  else if (fullHeight && common.left() == w.left()) left.setLeft(common.right() + 1);
  else if (fullHeight && common.right() == w.right()) left.setRight(common.left() - 1);
  return left;
}

int FindStartFrame(const CPreviewFile& file, int last, const QRect& r) {
  QRect w = r;
  for (int i = last; i >= 0; --i) {
    const CGifNode& f = file.Frame(i);
    const int disposal = f.GetDisposal();
    if (disposal == 3) continue;
    const bool decides = disposal == 2 || f.GetTransparentIndex() < 0;
    if (!decides) continue;
    // SubtractRect may keep more than is really open but never less, so the search can run further
    // back than needed but does not stop too early.
    w = SubtractRect(w, f.GetFrameRect());
    if (w.isEmpty()) return i;
  }
  return 0;
}

void ComposeFrameOver(const CPreviewFile& file, int k, const QImage& under, const QRect& r, uint8_t* rgb) {
  // Only the overlap is copied; buffer pixels outside under are not written by this loop.
  const QRect part = r & under.rect();
  const size_t stride = size_t(r.width()) * 3;
  for (int y = part.top(); y <= part.bottom(); ++y)
    std::memcpy(rgb + size_t(y - r.top()) * stride + size_t(part.left() - r.left()) * 3,
                under.constScanLine(y) + size_t(part.left()) * 3, size_t(part.width()) * 3);
  file.Frame(k).DrawToRgb(file.Header()->GetPalette()->entries, r, rgb, false);
}

void ComposeDisposal(const CPreviewFile& file, int k, const QRect& r, uint8_t* rgb) {
  file.Header()->FillBackground(r, rgb);
  // Before frame 0 comes the last frame, since play wraps around.
  const int previous = k > 0 ? k - 1 : file.FrameCount() - 1;
  if (file.Frame(previous).GetDisposal() == 2 || k < 2) return;
  DrawHistory(file, FindStartFrame(file, k - 2, r), k - 2, r, rgb);
}

void ComposeStill(const CPreviewFile& file, int k, const QRect& r, uint8_t* rgb) {
  file.Header()->FillBackground(r, rgb);
  file.Frame(k).DrawToRgb(file.Header()->GetPalette()->entries, r, rgb, false);
}

}  // namespace preview
