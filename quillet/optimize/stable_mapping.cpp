/*
 * Replaces palette indices that were already chosen for a frame with ones that repeat over time or
 * along a row, within a colour error bound. The object remembers, for each screen point, the index
 * and source colour last left there. Adjust and KeepUnchanged only read that memory and rewrite
 * the caller's indices; Shown updates it. Shown must therefore run after a frame's indices are
 * final and before the next frame is mapped, in display order.
 */
#include "quillet/optimize/stable_mapping.h"

#include <algorithm>

namespace optimize {

// The palette is kept by pointer, not copied, so it must outlive this object. The shown indices
// are 16 bits wide to hold 0 to 255 as well as -1.
CStableMapping::CStableMapping(const platform::PALETTEENTRY* palette, int count, int screenWidth, int screenHeight,
                               int slack)
    : m_palette(palette), m_count(count), m_width(std::max(screenWidth, 0)), m_height(std::max(screenHeight, 0)),
      m_slack(slack), m_shown(size_t(m_width) * size_t(m_height), int16_t(-1)), m_shownRgb(m_shown.size(), -1) {}

namespace {
// The packed colour is at most 0xFFFFFF, so it can't be mistaken for the -1 that marks an empty
// point.
int32_t Rgb(const uint8_t* c) { return int32_t(c[0]) << 16 | int32_t(c[1]) << 8 | int32_t(c[2]); }
}  // namespace

int CStableMapping::Distance(const uint8_t* rgb, int index) const {
  const platform::PALETTEENTRY& e = m_palette[index];
  const int r = rgb[0] - e.peRed, g = rgb[1] - e.peGreen, b = rgb[2] - e.peBlue;
  return r * r + g * g + b * b;
}

void CStableMapping::Adjust(const FrameColors& frame, uint8_t* indices) const {
  const uint8_t* rgb = frame.rgb;
  const uint8_t* mask = frame.mask;
  const int left = frame.left, top = frame.top, w = frame.width, h = frame.height;
  // The slack is at most kErrorShare times the frame's mean error to the nearest entries:
  // the frame's squared error grows at most (1 + kErrorShare)-fold, under 7 dB of PSNR. On
  // the corpus's animations and the development set at 64 colours, four times (against two)
  // writes 4.6% fewer bytes for 0.5 dB of mean PSNR, still 6 dB above gifsicle's.
  constexpr int kErrorShare = 4;
  uint64_t error = 0, opaque = 0;
  for (size_t i = 0; i < size_t(w) * size_t(h); ++i)
    if (mask[i]) {
      error += uint64_t(Distance(rgb + i * 3, indices[i]));
      ++opaque;
    }
  if (opaque == 0) return;
  // With m_slack 100 and a total error of 300 over 60 opaque pixels, the slack is min(100, 4 * 300
  // / 60) = 20. A frame that matches the palette exactly gets 0 and stays as it is.
  const int slack = int(std::min<uint64_t>(uint64_t(m_slack), kErrorShare * error / opaque));
  if (slack == 0) return;
  for (int row = 0; row < h; ++row) {
    const int y = top + row;
    for (int col = 0; col < w; ++col) {
      const size_t i = size_t(row) * size_t(w) + size_t(col);
      if (!mask[i]) continue;
      const int x = left + col;
      const uint8_t* c = rgb + i * 3;
      const int nearest = indices[i];
      // The bound is taken from this pixel's own nearest entry, so errors don't add up when an
      // index is passed along a row.
      const int bound = Distance(c, nearest) + slack;
      const int shown = (x < m_width && y < m_height) ? m_shown[size_t(y) * size_t(m_width) + size_t(x)] : -1;
      if (shown >= 0 && shown < m_count && shown != nearest && Distance(c, shown) <= bound) {
        indices[i] = uint8_t(shown);
      } else if (col > 0 && mask[i - 1] && indices[i - 1] != nearest && Distance(c, indices[i - 1]) <= bound) {
        indices[i] = indices[i - 1];
      }
    }
  }
}

void CStableMapping::KeepUnchanged(const FrameColors& frame, uint8_t* indices) const {
  const uint8_t* rgb = frame.rgb;
  const uint8_t* mask = frame.mask;
  const int left = frame.left, top = frame.top, w = frame.width, h = frame.height;
  for (int row = 0; row < h && top + row < m_height; ++row)
    for (int col = 0; col < w && left + col < m_width; ++col) {
      const size_t i = size_t(row) * size_t(w) + size_t(col);
      const size_t at = size_t(top + row) * size_t(m_width) + size_t(left + col);
      // Source colours are compared, not palette entries: two different colours may share an
      // entry, and only an identical source makes the old dither valid here.
      if (mask[i] && m_shown[at] >= 0 && m_shown[at] < m_count && m_shownRgb[at] == Rgb(rgb + i * 3))
        indices[i] = uint8_t(m_shown[at]);
    }
}

void CStableMapping::Shown(const uint8_t* indices, const FrameColors& frame, int disposal) {
  const uint8_t* rgb = frame.rgb;
  const uint8_t* mask = frame.mask;
  const int left = frame.left, top = frame.top, w = frame.width, h = frame.height;
  if (disposal == 3) return;
  // The whole record is emptied, not just the frame's rectangle, so the next frame finds no index
  // to keep.
  if (disposal == 2) {
    std::fill(m_shown.begin(), m_shown.end(), int16_t(-1));
    std::fill(m_shownRgb.begin(), m_shownRgb.end(), -1);
    return;
  }
  for (int row = 0; row < h && top + row < m_height; ++row)
    for (int col = 0; col < w && left + col < m_width; ++col) {
      const size_t i = size_t(row) * size_t(w) + size_t(col);
      if (!mask[i]) continue;
      const size_t at = size_t(top + row) * size_t(m_width) + size_t(left + col);
      m_shown[at] = indices[i];
      m_shownRgb[at] = Rgb(rgb + i * 3);
    }
}

}  // namespace optimize
