#pragma once
// The packager's use of the shared GIF reader (parcelon/format/gif_frames.h) for
// message-box styles: to check that an imported ".gif" really is one, and to draw the first
// frame in the style preview as a packed bitmap with its palette. The animation that goes
// into a package is copied byte for byte and never decoded here.
#include "libs/imaging/cpalette.h"
#include "parcelon/format/gif_frames.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace parcelon {

struct DecodedGif : GifPicture {
  std::vector<uint8_t> firstFrameDib;  // packed bitmap of frames[0]
  platform::CPalette globalPalette;    // globalTableSize entries
  platform::CPalette drawingPalette;   // the one to draw the first frame with
  bool hasTransparentColor = false;
  uint32_t transparentColor = 0;  // 0x02BBGGRR, palette-relative
};

constexpr size_t kMaxGifFileBytes = size_t(64) << 20;

bool CheckGifHeader(const QString& path);

// TRUE when at least one frame was decoded and the first one prepared; on failure `out` is
// left released.
bool DecodeGifBuffer(const uint8_t* data, size_t size, DecodedGif& out, const GifLimits& limits = {});
bool DecodeGifFile(const QString& path, DecodedGif& out);
void ReleaseDecodedGif(DecodedGif& gif);

}  // namespace parcelon
