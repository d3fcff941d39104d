#pragma once
// The 256-entry palette object the editor keeps per frame, standing in for a GDI palette.
// Entries are 4 bytes: red, green, blue, flags. A palette block in LOGPALETTE layout is
// version 0x300 (16-bit), count (16-bit), then `count` entries.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct PALETTEENTRY {
  uint8_t peRed = 0;
  uint8_t peGreen = 0;
  uint8_t peBlue = 0;
  uint8_t peFlags = 0;
  bool operator==(const PALETTEENTRY&) const = default;
};
static_assert(sizeof(PALETTEENTRY) == 4);

// 0x00BBGGRR, red in the low byte, as colours travel through the programs.
inline uint32_t RGB(uint8_t r, uint8_t g, uint8_t b) { return r | (g << 8) | (uint32_t(b) << 16); }
inline uint8_t GetRValue(uint32_t c) { return uint8_t(c); }
inline uint8_t GetGValue(uint32_t c) { return uint8_t(c >> 8); }
inline uint8_t GetBValue(uint32_t c) { return uint8_t(c >> 16); }

class CPalette {
 public:
  CPalette() = default;
  // From a LOGPALETTE-layout block (version, count, entries); false when it is too short
  // or the count is 0 or above 256.
  bool CreatePalette(const uint8_t* logPalette, size_t size);
  bool CreatePalette(const std::vector<PALETTEENTRY>& entries);
  void DeleteObject() { m_entries.clear(); }
  bool IsValid() const { return !m_entries.empty(); }

  int GetEntryCount() const { return int(m_entries.size()); }
  // Copies `count` entries from `start`; returns how many were copied.
  int GetPaletteEntries(int start, int count, PALETTEENTRY* out) const;
  int SetPaletteEntries(int start, int count, const PALETTEENTRY* in);
  // Nearest by squared RGB distance; the lowest index on ties. -1 for an empty palette.
  int GetNearestPaletteIndex(uint32_t color) const;

  const std::vector<PALETTEENTRY>& Entries() const { return m_entries; }

 private:
  std::vector<PALETTEENTRY> m_entries;
};

}  // namespace platform

namespace imaging {

// The index map of a palette change, one place for every remap of pixels: indices below
// `keepBelow` keep their number, the others below `oldCount` (at most 256) go to the entry of
// `target` nearest to their old colour (0 when `target` is empty), and those from `oldCount`
// up go to 0.
std::array<uint8_t, 256> RemapTable(const platform::CPalette& target, const platform::PALETTEENTRY* oldEntries,
                                    int oldCount, int keepBelow);

// Builds a LOGPALETTE-layout block from entries.
std::vector<uint8_t> MakeLogPalette(const platform::PALETTEENTRY* entries, int count);

}  // namespace imaging
