#include "parcelon/format/package_trailer.h"

#include <cstring>

namespace parcelon {

void SetTrailerMarker(PackageTrailer& trailer) { std::memcpy(trailer.marker, "NBU", 4); }

void SetTrailerConstants(PackageTrailer& trailer) {
  trailer.constants[0] = 20;
  trailer.constants[1] = 20;
  trailer.constants[2] = 220;
  trailer.constants[3] = 220;
}

bool HasTrailerMarker(const PackageTrailer& trailer) { return std::memcmp(trailer.marker, "NBU", 4) == 0; }

bool ReadTrailer(const uint8_t* data, size_t size, PackageTrailer& out) {
  if (!data || size < kTrailerSize) return false;
  std::memcpy(&out, data + size - kTrailerSize, kTrailerSize);
  return HasTrailerMarker(out);
}

uint64_t AppendedBytes(const PackageTrailer& t) {
  uint64_t sum = uint64_t(t.messageLength) + t.gifSize + t.styleSize + t.soundSize + t.logoSize + kTrailerSize;
  // Our writer appends the URL only when it is enabled; its bytes belong to the old data too.
  if (t.urlEnabled) sum += t.urlLength;
  return sum;
}

bool TrailerFits(const PackageTrailer& trailer, uint64_t fileSize) { return AppendedBytes(trailer) < fileSize; }

}  // namespace parcelon
