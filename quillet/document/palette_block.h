#pragma once
// A palette in LOGPALETTE layout: version 0x300, entry count, 256 four-byte entries
// (red, green, blue, flags; flags 0). Unused entries are zero (black).
#include "libs/imaging/cpalette.h"

#include <cstdint>

namespace document {

struct PaletteBlock {
  uint16_t version = 0x300;
  uint16_t count = 0;  // entries in use according to the block; users of the global palette
                       // take the count from CGifHdr::ColorCount, which can differ
  platform::PALETTEENTRY entries[256] = {};

  void Clear() { *this = PaletteBlock{}; }
};
static_assert(sizeof(PaletteBlock) == 1028);

}  // namespace document
