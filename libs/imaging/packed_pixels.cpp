/*
 * Packs bytes into one shared block, a tag byte followed by raw or LZ4 data, and restores them by
 * that tag. The unpacked size lives only in m_count, so count and block must change together. A
 * zero count stands for empty and needs no block.
 */
#include "libs/imaging/packed_pixels.h"

#include <lz4.h>

#include <cstring>
#include <new>

namespace imaging {

namespace {

// LZ4 takes at most this much in one call; larger runs are stored as they are.
constexpr size_t kMaxBlock = size_t(LZ4_MAX_INPUT_SIZE);
// The first byte says how the rest is held.
constexpr char kRaw = 0, kLz4 = 1;

}  // namespace

void PackedPixels::Clear() {
  m_count = 0;
  m_data.reset();
}

bool PackedPixels::Pack(const uint8_t* pixels, size_t count) {
  Clear();
  if (count == 0) return true;
  try {
    auto data = std::make_shared<std::vector<char>>();
    if (count > kMaxBlock) {
      data->resize(count + 1);
      (*data)[0] = kRaw;
      std::memcpy(data->data() + 1, pixels, count);
    } else {
      // Sized for LZ4's worst case plus the tag, so incompressible input still fits.
      std::vector<char> work(size_t(LZ4_compressBound(int(count))) + 1);
      work[0] = kLz4;
      const int packed = LZ4_compress_default(reinterpret_cast<const char*>(pixels), work.data() + 1, int(count),
                                              int(work.size() - 1));
      if (packed <= 0) return false;
      // Copies only the used part: 100 packed bytes become a 101-byte block.
      data->assign(work.begin(), work.begin() + 1 + packed);
    }
    m_data = std::move(data);
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
  // Set last, so a failed Pack leaves the empty state from Clear.
  m_count = count;
  return true;
}

bool PackedPixels::Unpack(uint8_t* out) const {
  if (m_count == 0) return true;
  if (!m_data || m_data->empty()) return false;
  const std::vector<char>& data = *m_data;
  if (data[0] == kRaw) {
    if (data.size() != m_count + 1) return false;
    std::memcpy(out, data.data() + 1, m_count);
    return true;
  }
  // Malformed data gives a negative result, and a short result fails the comparison too.
  const int n = LZ4_decompress_safe(data.data() + 1, reinterpret_cast<char*>(out), int(data.size() - 1), int(m_count));
  return n == int(m_count);
}

bool PackedPixels::UnpackTo(std::vector<uint8_t>& out) const {
  try {
    out.resize(m_count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return Unpack(out.data());
}

}  // namespace imaging
