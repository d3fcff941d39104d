#pragma once
// quillet-cli's --lossy: each frame's image data coded by lossy LZW as the writer writes it,
// against what a decoder really shows. Two composites go along frame by frame: the frames as
// the stages made them (what is to be shown) and as written (what a decoder shows); a pixel
// is compared by what it puts on screen, so a frame's transparent pixels may stand for nearby
// colours beneath and its opaque ones turn transparent over nearby colours, and no error
// adds up from frame to frame. Frames without a transparent index, or screens too large to
// composite, are compared with the frame's own colours alone.
#include "quillet/optimize/composite.h"
#include "quillet/optimize/frame_record.h"

#include <memory>
#include <vector>

namespace optimize {

class CLossyCoder {
 public:
  CLossyCoder(int screenWidth, int screenHeight, int level, bool compatible);
  CLossyCoder(const CLossyCoder&) = delete;
  CLossyCoder& operator=(const CLossyCoder&) = delete;

  // The image data of the next frame written (frames in file order, every one of them):
  // lossy, or the exact stream the stages made (f.encoded) when that is smaller.
  void Encode(FrameRecord& f, const FinalPalette& palette, EncodedImage* out);

 private:
  void Shown(const FrameRecord& f, const std::vector<uint32_t>& colors, std::vector<uint8_t> written);

  int m_level;
  bool m_compatible;
  CompositeInput m_intended, m_written;  // the frames so far, as made and as written
  std::unique_ptr<CCompositor> m_intendedShown, m_writtenShown;  // null: the screen is too large
};

}  // namespace optimize
