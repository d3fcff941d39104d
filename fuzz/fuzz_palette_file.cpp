// libFuzzer entry for the palette file readers: any bytes in, under each name the reader
// tells kinds by, never a crash or a read outside the file; an accepted palette has 1..256
// entries (the RIFF reader's palette object of that size), names for each colour or none,
// and writes out in its own kind to a file that reads back the same.
#include "quillet/palette/palette_file.h"
#include "quillet/palette/palette_formats.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  palette::PaletteFileRecord record;
  if (palette::ReadPaletteBytes(bytes, record)) {
    if (record.count < 1 || record.count > 256 || !record.palette) std::abort();
    if (record.palette->GetEntryCount() != record.count) std::abort();
  }
  for (const char* name : {"x.pal", "x.gpl", "x.act", "x.hex", "x.gif"}) {
    const palette::PaletteFileRead read = palette::ParsePaletteBytes(bytes, QString::fromLatin1(name));
    if (!read.ok) {
      if (read.problem.isEmpty()) std::abort();
      continue;
    }
    const size_t n = read.data.colors.size();
    if (n < 1 || n > 256 || (!read.data.names.empty() && read.data.names.size() != n)) std::abort();
    if (read.kind == palette::PaletteFileKind::Gif) continue;  // read only
    const palette::PaletteFileRead again =
        palette::ParsePaletteBytes(palette::FormatPalette(read.kind, read.data), QString::fromLatin1(name));
    if (!again.ok || again.data.colors != read.data.colors) std::abort();
  }
  return 0;
}
