/*
 * Hands out zero-filled pixel buffers under numeric handles and finds them again in one
 * process-wide table. Each call takes the table's mutex for its own duration only, so the mutex
 * guards the table and not the pixels. A caller allocates, locks to get the address, and frees
 * when done.
 */
#include "libs/imaging/buffers.h"

#include <map>
#include <memory>
#include <mutex>
#include <new>

namespace {

struct Buffer {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  std::unique_ptr<uint8_t[]> bytes;
};

struct Registry {
  std::mutex lock;  // the optimiser may map frames off the interface thread
  std::map<HBUF32, Buffer> buffers;
  HBUF32 next = 1;
  // Applies to each buffer by itself, not to the sum of the live ones.
  size_t limit = size_t(1) << 30;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

int buf32Alloc(HBUF32* handle, int bitsPerPixel, int width, int height, int /*flags*/, int /*reserved*/) {
  if (!handle) return 0;
  *handle = 0;
  if ((bitsPerPixel != 8 && bitsPerPixel != 24) || width <= 0 || height <= 0) return 0;
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  // Computed in 64 bits, so a request such as 50000 × 50000 × 3 = 7500000000 bytes meets the limit
  // unwrapped.
  const uint64_t size = uint64_t(width) * uint64_t(height) * uint64_t(bitsPerPixel / 8);
  if (size > r.limit) return 0;
  std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[size_t(size)]());
  if (!bytes) return 0;
  HBUF32 id = r.next++;
  if (r.next == 0) r.next = 1;  // 0 stays "no buffer"
  r.buffers[id] = Buffer{width, height, bitsPerPixel, std::move(bytes)};
  *handle = id;
  return 1;
}

// Locks are not counted: the address stays good until buf32Free, whether or not buf32Unlock was
// called.
int buf32Lock(HBUF32 handle, int mode, uint8_t** pixels) {
  if (!pixels) return 0;
  *pixels = nullptr;
  if (mode != 3) return 0;
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  auto it = r.buffers.find(handle);
  if (it == r.buffers.end()) return 0;
  *pixels = it->second.bytes.get();
  return 1;
}

int buf32Unlock(HBUF32 handle) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  return r.buffers.count(handle) ? 1 : 0;
}

int buf32Free(HBUF32 handle) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  // Erasing the entry releases the pixels at once, so addresses from buf32Lock must no longer be
  // used. A second free of the handle returns 0.
  return r.buffers.erase(handle) ? 1 : 0;
}

int buf32GetInfo(HBUF32 handle, int* width, int* height, int* bitsPerPixel) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  auto it = r.buffers.find(handle);
  if (it == r.buffers.end()) return 0;
  if (width) *width = it->second.width;
  if (height) *height = it->second.height;
  if (bitsPerPixel) *bitsPerPixel = it->second.bitsPerPixel;
  return 1;
}

void buf32SetAllocLimit(size_t bytes) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  r.limit = bytes;
}

size_t buf32GetAllocLimit() {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  return r.limit;
}

int buf32LiveCount() {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  return int(r.buffers.size());
}
