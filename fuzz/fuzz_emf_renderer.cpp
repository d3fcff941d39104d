// libFuzzer entry for the player's own metafile player (a package's style): any bytes are
// played into a small and a larger target. Never a crash, a read outside the bytes, or a
// write outside the picture; what is not a metafile draws nothing.
#include "parcelon/show/emf_renderer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace parcelon::show;
  const std::span<const uint8_t> bytes(data, size);
  int w = 0, h = 0;
  const bool sized = EmfPictureSize(bytes, w, h);
  if (sized && (w <= 0 || h <= 0 || w > 4096 || h > 4096)) std::abort();
  for (const IntRect target : {IntRect{0, 0, 37, 23}, IntRect{-5, 3, 160, 90}}) {
    RasterImage image(120, 80);
    const EmfReport report = RenderEmf(image, target, bytes);
    if (!report.valid)
      for (uint32_t p : image.Pixels())
        if (p != 0) std::abort();  // refused input draws nothing
    if (report.skipped > report.records) std::abort();
  }
  return 0;
}
