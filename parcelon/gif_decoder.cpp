#include "parcelon/gif_decoder.h"

#include "libs/files/read_file.h"
#include "parcelon/dib.h"

namespace parcelon {
namespace {

bool PrepareFirstFrame(DecodedGif& gif) {
  const GifFrame& first = gif.frames.front();
  gif.firstFrameDib = FrameToDib(first);
  if (gif.firstFrameDib.empty()) return false;
  gif.drawingPalette = first.image.usesGlobalTable ? gif.globalPalette : PaletteFromDib(gif.firstFrameDib);
  if (!gif.drawingPalette.IsValid()) return false;
  if (first.image.transparentIndex >= 0) {
    const GifRgb& c = first.image.colors[size_t(first.image.transparentIndex)];
    gif.hasTransparentColor = true;
    gif.transparentColor = 0x02000000u | platform::RGB(c.red, c.green, c.blue);
  }
  return true;
}

// A regular, non-empty file of a size we are willing to hold.
bool ReadSmallFile(const QString& path, size_t limit, QByteArray& bytes) {
  files::FileRead read = files::ReadRegularFile(path, int64_t(limit));
  if (!read.Ok() || read.bytes.isEmpty()) return false;
  bytes = std::move(read.bytes);
  return true;
}

}  // namespace

bool CheckGifHeader(const QString& path) {
  // The header and the largest global table are all that is looked at.
  files::FileRead head = files::ReadRegularFilePrefix(path, 13 + 256 * 3);
  return head.Ok() &&
         CheckGifHeader(reinterpret_cast<const uint8_t*>(head.bytes.constData()), size_t(head.bytes.size()));
}

bool DecodeGifBuffer(const uint8_t* data, size_t size, DecodedGif& out, const GifLimits& limits) {
  ReleaseDecodedGif(out);
  if (!ReadGifFrames(data, size, static_cast<GifPicture&>(out), limits)) {
    ReleaseDecodedGif(out);
    return false;
  }
  std::vector<platform::PALETTEENTRY> entries(size_t(out.globalTableSize));
  for (size_t i = 0; i < entries.size(); ++i)
    entries[i] = {out.globalTable[i].red, out.globalTable[i].green, out.globalTable[i].blue, 0};
  out.globalPalette.CreatePalette(entries);
  if (!PrepareFirstFrame(out)) {
    ReleaseDecodedGif(out);
    return false;
  }
  return true;
}

bool DecodeGifFile(const QString& path, DecodedGif& out) {
  // Released before reading, so a file that cannot be read does not leave an earlier image in
  // `out`.
  ReleaseDecodedGif(out);
  QByteArray bytes;
  // Read into our own buffer rather than mapping: a style file that shrinks while we look at
  // it cannot then fault the program.
  if (!ReadSmallFile(path, kMaxGifFileBytes, bytes)) return false;
  return DecodeGifBuffer(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), out);
}

// Assigning a new value restores the defaults too, such as globalTableSize 2 rather than 0.
void ReleaseDecodedGif(DecodedGif& gif) { gif = DecodedGif(); }

}  // namespace parcelon
