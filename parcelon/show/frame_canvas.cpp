/*
 * Builds each animation frame on a canvas kept between calls, and turns a finished image into a
 * one-bit mask. A call first undoes the previous frame as its disposal asks, then saves the canvas
 * if the new frame will need undoing, then draws. Frames must therefore come in order within a
 * pass.
 */
#include "parcelon/show/frame_canvas.h"

#include <algorithm>

namespace parcelon::show {
namespace {
constexpr int kDisposeBackground = 2;
bool RestoresPrevious(int disposal) { return disposal == 3 || disposal == 4; }
}  // namespace

CFrameCanvas::CFrameCanvas(int width, int height) : m_canvas(width, height) {}

void CFrameCanvas::ShowFrame(int index, const IndexedFrame& frame) {
  if (index == 0 || !m_drawn) {
    m_canvas.Fill(0);
  } else if (m_lastDisposal == kDisposeBackground) {
    const IntRect area = Intersect(m_lastPlace, m_canvas.Rect());
    for (int y = area.top; y < area.Bottom(); ++y) std::fill_n(m_canvas.Row(y) + area.left, area.width, 0u);
  } else if (RestoresPrevious(m_lastDisposal) && m_haveSaved) {
    m_canvas = m_saved;
  }
  // Must come after the old disposal and before drawing, so the copy lacks this frame.
  if (RestoresPrevious(frame.disposal)) m_saved = m_canvas, m_haveSaved = true;
  const IntRect& place = frame.place;
  if (frame.pixels && frame.colors) {
    const IntRect area = Intersect(place, m_canvas.Rect());
    for (int y = area.top; y < area.Bottom(); ++y) {
      // Rows are place.width long even when clipped: with place.left -3, reading starts 3 pixels
      // in.
      const uint8_t* src = frame.pixels + size_t(y - place.top) * size_t(place.width) + size_t(area.left - place.left);
      uint32_t* dst = m_canvas.Row(y) + area.left;
      for (int x = 0; x < area.width; ++x)
        if (src[x] != frame.transparent) dst[x] = frame.colors[src[x]];
    }
  }
  // Recorded even for an undecoded frame.
  m_drawn = true;
  m_lastPlace = place;
  m_lastDisposal = frame.disposal;
}

std::vector<uint8_t> OpaqueMask(const RasterImage& image) {
  // Ten pixels need (10 + 7) / 8 = 2 bytes.
  const size_t stride = size_t(image.Width() + 7) / 8;
  std::vector<uint8_t> bits(stride * size_t(image.Height()), 0);
  for (int y = 0; y < image.Height(); ++y) {
    const uint32_t* row = image.Row(y);
    uint8_t* out = bits.data() + stride * size_t(y);
    for (int x = 0; x < image.Width(); ++x)
      if (AlphaOf(row[x]) >= 128) out[x >> 3] |= uint8_t(1u << (x & 7));
  }
  return bits;
}

}  // namespace parcelon::show
