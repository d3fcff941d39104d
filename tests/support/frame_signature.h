#pragma once
// What the frame-command tests compare after each command: per frame, the index of its first
// pixel (their fixtures fill each frame with one index of its own), its delay, its disposal
// and whether it has a local palette.
#include "tests/support/giflib_file.h"

#include <vector>

namespace testsupport {

struct FrameSignature {
  std::vector<int> pixels, delays, disposals;
  std::vector<bool> local;
  bool operator==(const FrameSignature&) const = default;
};

// The signature of a written file as giflib reads it; empty when giflib cannot read it.
inline FrameSignature FrameSignatureOfFile(const QString& path) {
  FrameSignature f;
  const GifPtr file = ReadBack(path);
  if (!file) return f;
  GifFileType* gif = file.get();
  for (int i = 0; i < gif->ImageCount; ++i) {
    GraphicsControlBlock gcb{};
    DGifSavedExtensionToGCB(gif, i, &gcb);
    f.pixels.push_back(gif->SavedImages[i].RasterBits[0]);
    f.delays.push_back(gcb.DelayTime);
    f.disposals.push_back(gcb.DisposalMode);
    f.local.push_back(gif->SavedImages[i].ImageDesc.ColorMap != nullptr);
  }
  return f;
}

}  // namespace testsupport
