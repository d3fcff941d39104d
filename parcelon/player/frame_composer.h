#pragma once
// Composes the frames of a decoded GIF onto a canvas the way browsers show them:
// - the canvas is the logical screen (or the first frame's extent when the screen is given
//   as 0), fully transparent at the start of every pass; the background colour is not used;
// - before a frame is drawn, the previous frame's disposal is applied: 2 clears its rectangle
//   to transparent, 3 (and 4, which some old writers use for it) restores what was there
//   before it was drawn, 0, 1 and 5..7 leave it;
// - a frame's transparent index leaves the canvas as it is; an index beyond the frame's
//   table draws black; parts of a frame outside the canvas are clipped.
#include "parcelon/format/gif_frames.h"

#include <QImage>

namespace parcelon {

class CFrameComposer {
 public:
  explicit CFrameComposer(QSize canvas);

  // Draws `frame`, number `index` in the file: frame 0 starts a new pass, any other must
  // follow the one drawn last.
  void ShowFrame(int index, const GifFrame& frame);
  const QImage& Canvas() const { return m_canvas; }
  QSize CanvasSize() const { return m_canvas.size(); }

 private:
  void Dispose();
  void Draw(const GifFrame& frame);

  QImage m_canvas;  // ARGB32 premultiplied; every pixel fully opaque or fully transparent
  QImage m_saved;   // the canvas before a frame with disposal 3 or 4 was drawn
  bool m_drawn = false;
  QRect m_lastRect;  // rectangle and disposal of the frame drawn last
  int m_lastDisposal = 0;
};

// The canvas size: the logical screen, or the first frame's extent when the screen is 0.
QSize CanvasSizeOf(QSize screen, const GifFrame& first);
QSize CanvasSizeOf(const GifPicture& gif);

// The first frame of a GIF as a browser shows it (the logo, still pictures).
QImage FirstFrameImage(const GifPicture& gif);

}  // namespace parcelon
