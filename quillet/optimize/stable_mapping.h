#pragma once
// Mapping frames to the global palette so that what does not really change keeps its index:
// a pixel takes the index already shown at its place, or else its left neighbour's, when
// that entry is within a small colour error of the nearest one. Unchanged indices turn
// transparent and runs grow, so the frames compress smaller for a bounded loss. Dithered
// frames keep the dither already shown wherever their colours have not changed at all: a
// fresh dither of a static area around a change differs pixel by pixel, for nothing.
#include "libs/imaging/cpalette.h"

#include <cstdint>
#include <vector>

namespace optimize {

// One frame's colours where it lies on the screen.
struct FrameColors {
  const uint8_t* rgb = nullptr;   // 3 bytes a pixel, row by row
  const uint8_t* mask = nullptr;  // 0 for a transparent pixel
  int left = 0, top = 0;          // in the screen
  int width = 0, height = 0;
};

class CStableMapping {
 public:
  // `screenWidth` × `screenHeight`: the area all frames lie in. `slack`: the squared RGB
  // distance a kept index may lie beyond the nearest entry's; for each frame no more than
  // four times its mean squared distance to the nearest entries.
  CStableMapping(const platform::PALETTEENTRY* palette, int count, int screenWidth, int screenHeight, int slack);

  // Adjusts the nearest-entry indices of one frame (its transparent pixels are left alone).
  void Adjust(const FrameColors& frame, uint8_t* indices) const;
  // For a dithered frame: every pixel whose colour is exactly the colour shown at its place
  // takes the index shown there.
  void KeepUnchanged(const FrameColors& frame, uint8_t* indices) const;
  // Records what the frame leaves shown for the next one (disposal 0/1 keep, 2 clears, 3
  // leaves what was there before).
  void Shown(const uint8_t* indices, const FrameColors& frame, int disposal);

 private:
  int Distance(const uint8_t* rgb, int index) const;

  const platform::PALETTEENTRY* m_palette;
  int m_count;
  int m_width, m_height;
  int m_slack;
  std::vector<int16_t> m_shown;     // index shown at each screen point, -1 none
  std::vector<int32_t> m_shownRgb;  // the colour it stands for (0xRRGGBB), -1 none
};

}  // namespace optimize
