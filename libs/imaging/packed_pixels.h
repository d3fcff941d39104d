#pragma once
// A frame's indices held compressed (LZ4) while nothing reads them: an animation of many
// large frames then takes about what its file takes, and a stage that works frame by frame
// holds only the frames it is at. Compressing and restoring run at several hundred MB/s.
// Copies share the compressed bytes (they never change once packed).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace imaging {

class PackedPixels {
 public:
  // Replaces what was held by `count` bytes from `pixels`; false when memory runs out (then
  // nothing is held).
  bool Pack(const uint8_t* pixels, size_t count);
  // Writes the held bytes to `out` (room for Count()); false when the data is damaged.
  bool Unpack(uint8_t* out) const;
  // Resizes `out` to Count() and unpacks into it; false when memory runs out or the data is
  // damaged.
  bool UnpackTo(std::vector<uint8_t>& out) const;

  size_t Count() const { return m_count; }  // bytes held, unpacked
  bool Empty() const { return m_count == 0; }
  size_t PackedBytes() const { return m_data ? m_data->size() : 0; }
  void Clear();

 private:
  size_t m_count = 0;
  std::shared_ptr<const std::vector<char>> m_data;
};

}  // namespace imaging
