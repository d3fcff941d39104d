#pragma once
// RIFF palette files: form "PAL ", one "data" chunk holding a LOGPALETTE (version, count,
// count four-byte entries). A file this editor writes is 24 + 4 × count bytes.
#include "libs/files/file_error.h"
#include "libs/imaging/cpalette.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace palette {

struct PaletteFileRecord {
  QString path;                                 // the path read
  int count = 0;                                // entries in the file, 0 until read
  std::unique_ptr<platform::CPalette> palette;  // made from the file; null until read
  bool valid = false;                           // true after a successful read
};

// False for a missing or malformed file; a count of 0 or above 256 is not a valid palette.
bool ReadPaletteFile(const QString& path, PaletteFileRecord& record);
// The same for a file's bytes already in memory (the record's path stays empty).
bool ReadPaletteBytes(const QByteArray& bytes, PaletteFileRecord& record);

// block: version (16-bit), count (16-bit), then count entries. On failure the error slot
// holds 4002 (the file cannot be created) or 4021 (the data cannot be written). The old file,
// if any, is left as it was. The failure's reason is the system's, for the box's second line.
files::FileResult WritePaletteFile(const QString& path, const uint8_t* block);

// The RIFF palette file's bytes for a block as WritePaletteFile takes it.
QByteArray PaletteFileBytes(const uint8_t* block);
// Writes a palette file's bytes through the atomic writer, with WritePaletteFile's errors.
files::FileResult WritePaletteBytes(const QString& path, const QByteArray& bytes);

}  // namespace palette
