#pragma once
// The magic-wand mask of the bucket fill.
#include "libs/imaging/imaging_types.h"

namespace platform {
class CPalette;
}

// The 60-byte mask record. The caller zero-fills it; on success maskBuffer holds an 8-bit
// buffer (buffers.h) of one byte per pixel of maskRect (non-zero = selected, stride = the
// rectangle's width) that the caller unlocks and frees.
struct SEL32MASK {
  uint32_t reserved0[4] = {};
  HBUF32 maskBuffer = 0;  // bytes 16..19
  uint32_t reserved1[6] = {};
  int32_t maskLeft = 0;  // bytes 44..59: left, top, right, bottom (exclusive)
  int32_t maskTop = 0;
  int32_t maskRight = 0;
  int32_t maskBottom = 0;
};
static_assert(sizeof(SEL32MASK) == 60);

int sel32Init(int mode, int reserved1, int reserved2, int reserved3);

// Selects the 4-connected region around seed (in the source buffer's coordinates) whose
// pixels are similar to the seed pixel. Similarity: the palette colours of both indices
// differ by at most `tolerance` (0..255) in each of red, green and blue; tolerance 0 thus
// selects exactly the seed's colour (indices sharing that colour included). Indices without
// a palette entry match only the seed's own index. The source is an 8-bit buffer; the
// region is found with a scanline fill (no recursion), so large frames cost no stack.
// The remaining integer arguments are the constants callers pass (1, 0, 0, x, y, 1, 0, 0, 0);
// seedRect is the one-point rectangle of the seed.
int sel32MagicWandMakeMask(SEL32MASK* mask, int mode, int flags, ZPoint seed, int reserved1, PixelBox seedRect, int x,
                           int y, int connect, int reserved2, int tolerance, int reserved3, HBUF32 source,
                           const platform::CPalette* palette, int reserved4);

namespace imaging {

// The typed form callers use: the seed, the tolerance and the source with its palette; the
// constants of the entry point (mode 1, four-connected, the one-point seed rectangle) are
// filled in here.
struct MagicWandRequest {
  ZPoint seed;        // in the source buffer's coordinates
  int tolerance = 0;  // 0..255 per channel
  HBUF32 source = 0;  // 8-bit buffer
  const platform::CPalette* palette = nullptr;
};
// True with `mask` filled as sel32MagicWandMakeMask fills it.
bool MakeMagicWandMask(const MagicWandRequest& request, SEL32MASK& mask);

}  // namespace imaging
