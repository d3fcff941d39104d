#include "quillet/image/tool_line.h"

#include "libs/platform/cpalette.h"

#include <algorithm>
#include <array>
#include <cstdlib>

void DrawToolSegment(uint8_t* pixels, int width, int height, ZPoint a, ZPoint b, uint8_t index) {
  auto put = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * size_t(width) + size_t(x)] = index;
  };
  const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  const int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
  int x = a.x, y = a.y;
  put(x, y);
  if (dx > dy) {
    int error = dx / 2;
    for (int i = 0; i < dx; ++i) {
      x += sx;
      error += dy;
      if (error >= dx) {
        y += sy;
        error -= dx;
      }
      put(x, y);
    }
  } else {
    int error = dy / 2;
    for (int i = 0; i < dy; ++i) {
      y += sy;
      error += dx;
      if (error >= dy) {
        x += sx;
        error -= dy;
      }
      put(x, y);
    }
  }
}

namespace {

uint32_t ColourOf(const platform::CPalette& p, int i) {
  platform::PALETTEENTRY e;
  if (p.GetPaletteEntries(i, 1, &e) != 1) return 0;
  return platform::RGB(e.peRed, e.peGreen, e.peBlue);
}

bool SameEntries(const platform::CPalette& a, const platform::CPalette& b, int count) {
  for (int i = 0; i < count; ++i)
    if (ColourOf(a, i) != ColourOf(b, i)) return false;
  return true;
}

}  // namespace

int RemapPixels(uint8_t* pixels, int pixelCount, int newCount, platform::CPalette& newPalette, int oldCount,
                const platform::CPalette& oldPalette, bool remap) {
  if (oldCount <= newCount && SameEntries(newPalette, oldPalette, oldCount)) return oldCount == newCount ? 0 : 1;
  if (!remap && oldCount <= newCount) return 1;
  if (newCount < 256 && newPalette.GetEntryCount() > newCount) {
    platform::PALETTEENTRY first;
    if (newPalette.GetPaletteEntries(0, 1, &first) == 1)
      for (int i = newCount; i < newPalette.GetEntryCount(); ++i) newPalette.SetPaletteEntries(i, 1, &first);
  }
  std::array<platform::PALETTEENTRY, 256> old{};  // entries the old palette lacks stay black
  oldPalette.GetPaletteEntries(0, std::min(oldCount, 256), old.data());
  const std::array<uint8_t, 256> map = platform::RemapTable(newPalette, old.data(), oldCount, remap ? 0 : newCount);
  for (int i = 0; i < pixelCount; ++i) pixels[i] = map[pixels[i]];
  return 1;
}
