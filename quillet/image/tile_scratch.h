#pragma once
// The one tile buffer that every view of the program draws through: the zoomed output tile
// first, the unzoomed source tile right behind it. Kept while it is big enough and less than
// twice too big, else replaced by a zero-filled block of exactly the size asked for.
#include <cstddef>
#include <cstdint>

namespace image {

// Makes sure the buffer holds `need` bytes; null (and size 0) when it cannot be allocated.
uint8_t* PrepareTileScratch(size_t need);
uint8_t* TileScratchData();
size_t TileScratchSize();
// Test seam: the next allocation fails.
void FailNextTileScratchAllocation();

}  // namespace image
