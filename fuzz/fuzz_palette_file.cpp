// libFuzzer entry for the RIFF palette reader: any bytes in, never a crash or a read outside
// the file; an accepted palette has 1..256 entries and a palette object of that size.
#include "quillet/palette/palette_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PaletteFileRecord record;
  if (ReadPaletteBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), record)) {
    if (record.count < 1 || record.count > 256 || !record.palette) std::abort();
    if (record.palette->GetEntryCount() != record.count) std::abort();
  }
  return 0;
}
