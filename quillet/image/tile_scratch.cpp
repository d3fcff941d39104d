/*
 * Hands out one shared buffer that is reused while its size suits the request; a replacement
 * invalidates pointers returned earlier.
 */
#include "quillet/image/tile_scratch.h"

#include <memory>
#include <new>

namespace image {

namespace {

struct Scratch {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
  bool failNext = false;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

uint8_t* PrepareTileScratch(size_t need) {
  Scratch& s = TheScratch();
  // A request for 100 bytes keeps a block of 100 to 199.
  if (s.data && s.size >= need && s.size < 2 * need) return s.data.get();
  // Released before the new allocation, so two blocks are never held together.
  s.data.reset();
  s.size = 0;
  if (s.failNext) {
    s.failNext = false;
    return nullptr;
  }
  s.data.reset(new (std::nothrow) uint8_t[need == 0 ? 1 : need]());
  if (!s.data) return nullptr;
  s.size = need;
  return s.data.get();
}

uint8_t* TileScratchData() { return TheScratch().data.get(); }
size_t TileScratchSize() { return TheScratch().size; }
void FailNextTileScratchAllocation() { TheScratch().failNext = true; }

}  // namespace image
