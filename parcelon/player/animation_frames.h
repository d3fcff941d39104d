#pragma once
// The animation's frames for the player, decoded one at a time as they are shown: opening
// reads only each frame's control values (delays for the schedule, the frame count), so the
// first frame is on screen without waiting for the rest, and one frame's pixels are held.
#include "parcelon/format/gif_frames.h"

#include <QByteArray>
#include <QSize>
#include <vector>

namespace parcelon {

class CAnimationFrames {
 public:
  // False when the bytes are not a GIF with at least one frame and a canvas.
  bool Open(QByteArray bytes, const GifLimits& limits);

  int Count() const { return int(m_controls.size()); }
  QSize CanvasSize() const { return m_canvas; }
  // Display time of each frame in milliseconds.
  std::vector<int> DelaysMs() const;
  // Frame `index` with its pixels. In order is cheap; index 0 starts again from the top;
  // any other jump reads forward (or from the top) to it.
  const GifFrame& Decode(int index);

 private:
  QByteArray m_bytes;
  CGifFrameReader m_reader;
  std::vector<GifFrame> m_controls;  // every frame without its pixels
  QSize m_canvas;
  GifFrame m_current;
  int m_next = 0;  // the frame the reader reads next
};

}  // namespace parcelon
