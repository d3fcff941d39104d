/*
 * Reads and writes RIFF palette files around one block layout: version, little-endian count,
 * four-byte entries. Both readers open a CRiffReader and share ReadPalette, which fills the record
 * completely or leaves it marked invalid. Writing first builds the whole file in memory with
 * PaletteFileBytes, then hands it to WritePaletteBytes, which replaces the target through
 * AtomicFile and records an error text for either kind of failure.
 */
#include "quillet/palette/palette_file.h"

#include "libs/common/common_strings.h"
#include "libs/common/error_slot.h"
#include "libs/files/atomic_file.h"
#include "libs/platform/riff.h"

#include <cstring>
#include <vector>

namespace palette {

namespace {

constexpr int kMaxEntries = 256;
constexpr size_t kBlockBytes = 4 + 4 * kMaxEntries;  // a LOGPALETTE with room for 256 entries

// The message, the file and the system's reason.
void RecordError(int id, const QString& path, const QString& reason) {
  QString text;
  common::c32GetString(id, text);
  text = text.isEmpty() ? path : text + QStringLiteral(" ") + path;
  if (!reason.isEmpty()) text += QStringLiteral(": ") + reason;
  common::c32SetDLLErrInfo(text, id, 1, 0, 0, 0);
}

}  // namespace

namespace {

bool ReadPalette(platform::CRiffReader& riff, PaletteFileRecord& record) {
  // Clearing first means a record used again does not keep the palette of an earlier read when
  // this one fails.
  record.count = 0;
  record.palette.reset();
  record.valid = false;
  if (!riff.DescendRiff("PAL ") || !riff.DescendChunk("data")) return false;
  std::vector<uint8_t> block(kBlockBytes, 0);
  if (riff.Read(block.data(), 8) < 8) return false;  // version, count and the first entry
  const int count = block[2] | (block[3] << 8);      // the version is not checked
  if (count < 1 || count > kMaxEntries) return false;
  // The first entry came with the header, so 4 bytes fewer remain. For 256 entries that is 1020,
  // which placed at offset 8 ends exactly at kBlockBytes.
  const int64_t rest = int64_t(count) * 4 - 4;
  if (rest > 0 && riff.Read(block.data() + 8, rest) != rest) return false;
  auto palette = std::make_unique<platform::CPalette>();
  if (!palette->CreatePalette(block.data(), 4 + size_t(count) * 4)) return false;
  record.count = count;
  record.palette = std::move(palette);
  record.valid = true;
  return true;
}

}  // namespace

bool ReadPaletteFile(const QString& path, PaletteFileRecord& record) {
  record.path = path;
  platform::CRiffReader riff;
  if (!riff.Open(path)) {
    record.count = 0;
    record.palette.reset();
    record.valid = false;
    return false;
  }
  return ReadPalette(riff, record);
}

bool ReadPaletteBytes(const QByteArray& bytes, PaletteFileRecord& record) {
  record.path.clear();
  platform::CRiffReader riff;
  riff.OpenBytes(bytes);
  return ReadPalette(riff, record);
}

QByteArray PaletteFileBytes(const uint8_t* block) {
  // The block's length is not passed in: it must really hold the number of entries its own count
  // names.
  const int count = block[2] | (block[3] << 8);
  platform::CRiffWriter riff;
  riff.CreateRiff("PAL ");
  riff.CreateChunk("data");
  riff.Write(block, 4 + size_t(count) * 4);
  // The first Ascend closes the data chunk, the second the RIFF form around it; the bytes are
  // taken after both.
  riff.Ascend();
  riff.Ascend();
  return riff.Bytes();
}

files::FileResult WritePaletteFile(const QString& path, const uint8_t* block) {
  return WritePaletteBytes(path, PaletteFileBytes(block));
}

files::FileResult WritePaletteBytes(const QString& path, const QByteArray& bytes) {
  files::AtomicFile file(path);
  file.RequireRegularFile();
  if (!file.Open()) {
    RecordError(common::kStrCannotCreate, path, file.ErrorText());
    return text::Unexpected(file.Error());
  }
  // Commit runs only after a complete write, and a failure of either is recorded as a write error.
  if (!file.Write(bytes.constData(), size_t(bytes.size())) || !file.Commit()) {
    RecordError(common::kStrCannotWrite, path, file.ErrorText());
    return text::Unexpected(file.Error());
  }
  return {};
}

}  // namespace palette
