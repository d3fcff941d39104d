#pragma once
// Composes an animation's frames onto a canvas the way browsers show them:
// - the canvas is fully transparent at the start of every pass; the background colour is
//   not used;
// - before a frame is drawn, the previous frame's disposal is applied: 2 clears its rectangle
//   to transparent, 3 (and 4, which some old writers use for it) restores what was there
//   before it was drawn, 0, 1 and 5..7 leave it;
// - a frame's transparent index leaves the canvas as it is; parts of a frame outside the
//   canvas are clipped.
#include "parcelon/show/raster_image.h"

#include <cstdint>

namespace parcelon::show {

// One frame as the decoder gives it: its place, one colour index per pixel and the opaque
// colours of its table (entries beyond the table black).
struct IndexedFrame {
  IntRect place;
  const uint8_t* pixels = nullptr;   // place.width × place.height, or null when not decoded
  const uint32_t* colors = nullptr;  // 256 entries
  int transparent = -1;              // -1: none
  int disposal = 0;
};

class CFrameCanvas {
 public:
  CFrameCanvas(int width, int height);

  // Draws frame number `index`: 0 starts a new pass, any other follows the one drawn last.
  void ShowFrame(int index, const IndexedFrame& frame);
  const RasterImage& Canvas() const { return m_canvas; }

 private:
  RasterImage m_canvas, m_saved;
  bool m_drawn = false, m_haveSaved = false;
  IntRect m_lastPlace;
  int m_lastDisposal = 0;
};

// Where the canvas lets the desktop show through: 1 bit a pixel, set where a pixel is at
// least half opaque; rows padded to whole bytes, lowest bit first (an X11 bitmap).
std::vector<uint8_t> OpaqueMask(const RasterImage& image);

}  // namespace parcelon::show
