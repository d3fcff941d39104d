/*
 * Builds the small pieces of GIF data that writers share: the personal comment's marker,
 * colour-table sizes and the looping block, whose bytes LoopingData fills before LoopingRecord
 * points at them.
 */
#include "quillet/document/gif_extensions.h"

#include "quillet/document/gif_hdr.h"

#include <cstring>

namespace gifext {

std::string WithPersonalMarker(const std::string& text) {
  return text + std::string(kPersonalMarker, kPersonalMarkerLength);
}

// Compares through to the end of the text, so bytes after the marker make it fail. `markAt` must
// not exceed the text's length, or compare throws.
bool IsPersonalMarkerAt(const std::string& text, size_t markAt) {
  return text.compare(markAt, std::string::npos, kPersonalMarker, kPersonalMarkerLength) == 0;
}

// 5 gives 8, 0 gives 2 and 300 stops at 256.
int RoundTableSize(int count) {
  int size = 2;
  while (size < count && size < 256) size *= 2;
  return size;
}

int TableBits(int tableSize) {
  int bits = 1;
  while ((1 << bits) < tableSize) ++bits;
  return bits;
}

bool LoopingData(const CGifHdr& hdr, uint8_t data[3]) {
  if (hdr.LoopCount() == 0 && !hdr.IsInfiniteLoop()) return false;
  const int loops = hdr.IsInfiniteLoop() ? 0 : hdr.LoopCount();
  data[0] = 1;
  // 300 repetitions are 0x012C, stored as 0x2C, then 0x01.
  data[1] = uint8_t(loops & 0xFF);
  data[2] = uint8_t((loops >> 8) & 0xFF);
  return true;
}

gifcodec::ApplicationRecord LoopingRecord(uint8_t* data) {
  gifcodec::ApplicationRecord r;
  std::memcpy(r.identifier, "NETSCAPE", 8);
  std::memcpy(r.authCode, "2.0", 3);
  r.data = data;
  r.dataSize = 3;
  return r;
}

}  // namespace gifext
