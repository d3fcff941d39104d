// libFuzzer entry for Parcelon's GIF decoder: any bytes in, never a crash, a leak or a read
// outside the buffer. The bitmap and palette of an accepted file are exercised too.
#include "parcelon/dib.h"
#include "parcelon/gif_decoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parcelon::CheckGifHeader(data, size);
  parcelon::DecodedGif gif;
  // Small limits keep each run fast; the limit checks themselves are the same code.
  const parcelon::GifLimits limits{1 << 16, 1 << 20};
  if (parcelon::DecodeGifBuffer(data, size, gif, limits)) {
    parcelon::DibToImage(gif.firstFrameDib);
    for (const parcelon::GifFrame& frame : gif.frames) {
      std::vector<uint8_t> dib = parcelon::FrameToDib(frame);
      parcelon::PaletteFromDib(dib);
    }
  }
  parcelon::ReleaseDecodedGif(gif);
  return 0;
}
