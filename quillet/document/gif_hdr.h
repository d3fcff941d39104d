#pragma once
// Element 0 of the document's block list: the logical screen, the global palette, the
// background colour index and the looping setting.
#include "quillet/document/palette_block.h"

#include <QRect>
#include <cstdint>
#include <memory>

class CGifHdr {
 public:
  CGifHdr() = default;

  // Makes the global palette block on first use and zero-fills it. Width/height below 0 become
  // 320/240; count is clamped to 2..256; background kept when below the count, else 0; infinite
  // looping off, loop count unchanged. With entries: the block's count word is the clamped
  // count and min(clamped, count) colours are copied. Without: count word 256 and the
  // 6×6×6 cube in entries 0..215. False when the block cannot be made.
  bool Init(int width, int height, int count, int background, const platform::PALETTEENTRY* entries);

  // Copies up to n entries from `first`, stopping at the colour count; returns how many.
  int GetColors(int first, int n, platform::PALETTEENTRY* out) const;
  // count is clamped to 0..256 in place; colour count and count word take it.
  void SetColors(int& count, const platform::PALETTEENTRY* entries);
  // Clamped to 0..65535 in place.
  void SetLoopCount(int& value);
  // Fills the part of `rect` (logical-screen coordinates) inside the screen with the background
  // colour; rgb covers rect at 3 bytes per pixel, red first.
  void FillBackground(const QRect& rect, uint8_t* rgb) const;

  bool IsPaletteAllocated() const { return m_paletteAllocated; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  void SetScreenSize(int width, int height) {
    m_width = width;
    m_height = height;
  }
  // The global palette block; null before Init.
  const document::PaletteBlock* GetPalette() const { return m_palette.get(); }
  document::PaletteBlock* GetPalette() { return m_palette.get(); }
  int ColorCount() const { return m_colorCount; }  // 2..256 after Init
  int Background() const { return m_background; }
  void SetBackground(int index) { m_background = (index >= 0 && index < m_colorCount) ? index : 0; }
  int LoopCount() const { return m_loopCount; }           // repetitions, 0..65535
  bool IsInfiniteLoop() const { return m_infiniteLoop; }  // written as loop count 0
  void SetInfiniteLoop(bool on) { m_infiniteLoop = on; }

 private:
  bool m_paletteAllocated = false;
  int m_width = 0;
  int m_height = 0;
  std::unique_ptr<document::PaletteBlock> m_palette;
  int m_colorCount = 0;
  int m_background = 0;
  int m_loopCount = 0;
  bool m_infiniteLoop = false;
};
