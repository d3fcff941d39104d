/*
 * Draws a one-pixel line into an indexed frame, and separately carries frame pixels over to a
 * changed palette by building an index map and applying it.
 */
#include "quillet/image/tool_line.h"

#include "libs/imaging/cpalette.h"
#include "quillet/palette/palette_edit.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace image {

void DrawToolSegment(uint8_t* pixels, int width, int height, ZPoint a, ZPoint b, uint8_t index) {
  auto put = [&](int x, int y) {
    if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * size_t(width) + size_t(x)] = index;
  };
  const int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
  const int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
  int x = a.x, y = a.y;
  put(x, y);
  // Equal distances take the other branch, where the error reaches dy at each step and gives a
  // pure diagonal. From (0, 0) to (4, 1) the error runs 2, 3, 4, so y steps at x = 2.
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

int RemapPixels(uint8_t* pixels, int pixelCount, int newCount, platform::CPalette& newPalette, int oldCount,
                const platform::CPalette& oldPalette, bool remap) {
  const palette::Entries before = palette::EntriesOf(oldPalette);
  palette::Entries after = palette::EntriesOf(newPalette);
  const palette::Change change = palette::ComparePalettes(before, oldCount, after, newCount);
  if (change == palette::Change::None) return 0;
  if (!palette::PixelsMove(change, remap, oldCount, newCount)) return 1;
  // Has to precede BuildIndexMap, which searches these entries; the filled storage is written back
  // to newPalette as well.
  palette::FillStorageWithFirst(after, newCount);
  newPalette.SetPaletteEntries(0, newPalette.GetEntryCount(), after.data());
  // A negative pixel count becomes 0 here, as size_t would turn it into a huge one.
  palette::ApplyIndexMap(pixels, size_t(std::max(pixelCount, 0)),
                         palette::BuildIndexMap(before, oldCount, after, newCount, remap));
  return 1;
}

}  // namespace image
