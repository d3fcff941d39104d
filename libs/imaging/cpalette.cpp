/*
 * Holds a palette of up to 256 entries and carries pixel indices over from one palette to another.
 * Both CreatePalette forms check the count before touching the entries, so a refused call leaves
 * the previous palette in place. RemapTable relies on GetNearestPaletteIndex for the colours it
 * has to find again, and MakeLogPalette writes the layout that the block form of CreatePalette
 * reads.
 */
#include "libs/imaging/cpalette.h"

#include <algorithm>
#include <cstring>

namespace platform {

bool CPalette::CreatePalette(const uint8_t* block, size_t size) {
  if (!block || size < 4) return false;
  // Low byte first: bytes 0x00 0x01 give 256, which needs at least 4 + 256 * 4 = 1028 bytes. The
  // version is not checked and bytes past the entries are ignored.
  int count = block[2] | (block[3] << 8);
  if (count == 0 || count > 256 || size < 4 + size_t(count) * 4) return false;
  m_entries.resize(size_t(count));
  std::memcpy(m_entries.data(), block + 4, size_t(count) * 4);
  return true;
}

bool CPalette::CreatePalette(const std::vector<PALETTEENTRY>& entries) {
  if (entries.empty() || entries.size() > 256) return false;
  m_entries = entries;
  return true;
}

int CPalette::GetPaletteEntries(int start, int count, PALETTEENTRY* out) const {
  if (start < 0 || count <= 0 || start >= GetEntryCount()) return 0;
  int n = std::min(count, GetEntryCount() - start);
  std::copy_n(m_entries.begin() + start, n, out);
  return n;
}

int CPalette::SetPaletteEntries(int start, int count, const PALETTEENTRY* in) {
  if (start < 0 || count <= 0 || start >= GetEntryCount()) return 0;
  // Overwrites existing entries only and never grows the palette: with 256 entries, start 250 and
  // count 10 sets 6.
  int n = std::min(count, GetEntryCount() - start);
  std::copy_n(in, n, m_entries.begin() + start);
  return n;
}

int CPalette::GetNearestPaletteIndex(uint32_t color) const {
  int best = -1;
  int bestDistance = 0;
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  for (int i = 0; i < GetEntryCount(); ++i) {
    const PALETTEENTRY& e = m_entries[size_t(i)];
    int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
    int d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index on a tie; `best < 0` admits the first entry
    // whatever its distance.
    if (best < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
      if (d == 0) break;
    }
  }
  return best;
}

}  // namespace platform

namespace imaging {

using platform::CPalette;
using platform::PALETTEENTRY;
using platform::RGB;

std::array<uint8_t, 256> RemapTable(const CPalette& target, const PALETTEENTRY* oldEntries, int oldCount,
                                    int keepBelow) {
  std::array<uint8_t, 256> map{};
  const int last = std::min(oldCount, 256);
  for (int i = 0; i < last; ++i) {
    if (i < keepBelow) {
      map[size_t(i)] = uint8_t(i);
      continue;
    }
    const PALETTEENTRY& c = oldEntries[i];
    // The -1 of an empty palette would become 255 as a uint8_t, so it is raised to 0 first.
    map[size_t(i)] = uint8_t(std::max(target.GetNearestPaletteIndex(RGB(c.peRed, c.peGreen, c.peBlue)), 0));
  }
  return map;
}

std::vector<uint8_t> MakeLogPalette(const PALETTEENTRY* entries, int count) {
  std::vector<uint8_t> block(4 + size_t(count) * 4);
  block[0] = 0x00;
  block[1] = 0x03;
  block[2] = uint8_t(count);
  block[3] = uint8_t(count >> 8);
  if (count > 0) std::memcpy(block.data() + 4, entries, size_t(count) * 4);
  return block;
}

}  // namespace imaging
