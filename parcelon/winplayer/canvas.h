#pragma once
// The animation composed as a browser shows it, in the pixel layout UpdateLayeredWindow
// takes (32-bit premultiplied BGRA, rows top-down):
// - the canvas is the logical screen (or the first frame's extent when the screen is 0),
//   fully transparent at the start of every pass; the background colour is not used;
// - before a frame is drawn, the previous frame's disposal is applied: 2 clears its rectangle
//   to transparent, 3 (and 4, which some old writers use for it) restores what was there
//   before it was drawn, 0, 1 and 5..7 leave it;
// - a frame's transparent index leaves the canvas as it is; an index beyond the frame's
//   table draws black; parts of a frame outside the canvas are clipped.
// Plain C++: no window is needed to compose.
#include "parcelon/format/gif_frames.h"
#include "parcelon/format/show_geometry.h"

#include <cstdint>
#include <vector>

namespace parcelon::win {

using Pixels = std::vector<uint32_t>;  // 0xAARRGGBB, premultiplied

ShowSize CanvasSizeOf(const GifScreen& screen, const GifFrame& first);

class CCanvas {
 public:
  explicit CCanvas(ShowSize size);

  // Draws `frame`, number `index` in the file: frame 0 starts a new pass, any other must
  // follow the one drawn last.
  void ShowFrame(int index, const GifFrame& frame);
  const Pixels& Bits() const { return m_bits; }
  ShowSize Size() const { return m_size; }

 private:
  void Draw(const GifFrame& frame);
  void Clear(const ShowRect& rect);

  ShowSize m_size;
  Pixels m_bits, m_saved;
  bool m_drawn = false;
  ShowRect m_lastRect;
  int m_lastDisposal = 0;
};

// The first frame of a decoded GIF as a browser shows it (the logo, a GIF style).
Pixels FirstFrame(const GifPicture& gif, ShowSize* size);

// `source` (premultiplied, `from` pixels) drawn at `opacity` (0..1) over `target` into
// `rect`, scaled by nearest pixel.
void DrawOver(Pixels& target, ShowSize targetSize, const Pixels& source, ShowSize from, const ShowRect& rect,
              double opacity);

}  // namespace parcelon::win
