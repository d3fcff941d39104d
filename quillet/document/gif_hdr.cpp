/*
 * Keeps the document's screen size, global palette, background index and loop count within their
 * limits. Init and SetColors create the palette block when there is none and reuse it afterwards,
 * and both keep the background index valid for the new colour count. GetColors and FillBackground
 * only read that state and do nothing without a palette.
 */
#include "quillet/document/gif_hdr.h"

#include <algorithm>
#include <new>

using namespace document;

using platform::PALETTEENTRY;

bool CGifHdr::Init(int width, int height, int count, int background, const PALETTEENTRY* entries) {
  if (!m_palette) {
    m_palette.reset(new (std::nothrow) PaletteBlock);
    if (!m_palette) return false;
    m_paletteAllocated = true;
  }
  m_palette->Clear();
  m_width = width < 0 ? 320 : width;
  m_height = height < 0 ? 240 : height;
  const int clamped = std::clamp(count, 2, 256);
  m_colorCount = clamped;
  m_background = (background >= 0 && background < clamped) ? background : 0;
  m_infiniteLoop = false;
  if (entries) {
    m_palette->count = uint16_t(clamped);
    // Only as many colours as the caller supplied may be read. A count of 1 is raised to 2, but
    // one entry is copied and the second stays cleared.
    const int n = std::min(clamped, std::max(count, 0));
    for (int i = 0; i < n; ++i) {
      m_palette->entries[i] = PALETTEENTRY{entries[i].peRed, entries[i].peGreen, entries[i].peBlue, 0};
    }
  } else {
    // The 6×6×6 colour cube: entry 36r + 6g + b holds (51r, 51g, 51b).
    m_palette->count = 256;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b)
          m_palette->entries[36 * r + 6 * g + b] = PALETTEENTRY{uint8_t(51 * r), uint8_t(51 * g), uint8_t(51 * b), 0};
  }
  return true;
}

int CGifHdr::GetColors(int first, int n, PALETTEENTRY* out) const {
  if (!m_palette || first < 0 || first >= m_colorCount || n <= 0) return 0;
  // Asking for 10 colours from 250 in a palette of 256 copies 6.
  const int copied = std::min(n, m_colorCount - first);
  std::copy_n(m_palette->entries + first, copied, out);
  return copied;
}

void CGifHdr::SetColors(int& count, const PALETTEENTRY* entries) {
  // The clamped value goes back through the reference, so the caller sees the count that was
  // really used.
  count = std::clamp(count, 0, 256);
  if (!m_palette) {
    m_palette.reset(new (std::nothrow) PaletteBlock);
    if (!m_palette) return;
    m_paletteAllocated = true;
  }
  m_colorCount = count;
  m_palette->count = uint16_t(count);
  if (entries) std::copy_n(entries, count, m_palette->entries);
  // A shorter palette may no longer contain the background colour; the index then falls back to 0.
  if (m_background >= count) m_background = 0;
}

void CGifHdr::SetLoopCount(int& value) {
  value = std::clamp(value, 0, 65535);
  m_loopCount = value;
}

void CGifHdr::FillBackground(const QRect& rect, uint8_t* rgb) const {
  const QRect part = rect.intersected(QRect(0, 0, m_width, m_height));
  if (part.isEmpty() || !rgb || !m_palette) return;
  const PALETTEENTRY& c = m_palette->entries[std::clamp(m_background, 0, 255)];
  const int stride = 3 * rect.width();
  for (int y = part.top(); y <= part.bottom(); ++y) {
    // `rgb` starts at the corner of `rect`, not of the screen. If `rect` begins at x = -2, the
    // first pixel written in a row is 6 bytes in, and the bytes outside the screen keep their
    // contents.
    uint8_t* p = rgb + int64_t(y - rect.top()) * stride + 3 * (part.left() - rect.left());
    for (int x = 0; x < part.width(); ++x, p += 3) {
      p[0] = c.peRed;
      p[1] = c.peGreen;
      p[2] = c.peBlue;
    }
  }
}
