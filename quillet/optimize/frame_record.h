#pragma once
// The optimiser's working copy of one frame, laid out after the codec's image record, and
// the final palette that becomes the written file's global palette.
#include "libs/imaging/cpalette.h"
#include "libs/imaging/packed_pixels.h"
#include "quillet/optimize/frame_encoding.h"

#include <array>
#include <cstdint>
#include <vector>

namespace optimize {

using platform::PALETTEENTRY;

struct FrameRecord {
  int left = 0, top = 0;      // offset inside the logical screen, pixels
  int width = 0, height = 0;  // pixels; stride is always the width
  int interlaced = 0;
  int graphicControl = 1;    // always written
  int transparencyFlag = 0;  // 1 when transparentIndex is in force
  int userInput = 0;
  int disposal = 0;           // 0 none, 1 keep, 2 to background, 3 to previous
  int delay = 0;              // hundredths of a second
  int transparentIndex = -1;  // -1 = none
  int encoderWord = 4;
  int localTableFlag = 0;                   // 1 = the frame keeps its own palette in `palette`
  int localCount = 0;                       // entries in use of the frame's palette (local or global)
  std::array<PALETTEENTRY, 256> palette{};  // zero-filled: entries past the count are black
  std::vector<uint8_t> pixels;              // width × height indices, rows packed
  // With hasEncoded, the image data as it will be written, made while choosing the pixels
  // (the smallest of the streams tried); otherwise the writer makes it from `pixels`.
  EncodedImage encoded;
  bool hasEncoded = false;
  bool dropped = false;  // pixels released; the frame is not written
  // A run over a document opened packed keeps its records' pixels packed too, between the
  // points where a stage works on the frame: Hold() before, Store() after a change, Release()
  // after a read. Elsewhere `pixels` always holds them and the three do nothing.
  bool packs = false;
  imaging::PackedPixels packed;  // with `packs`: the pixels while `pixels` is empty

  bool HasPixels() const { return !pixels.empty() || !packed.Empty(); }
  // False when memory runs out.
  bool Hold() { return !pixels.empty() || packed.Empty() || packed.UnpackTo(pixels); }
  void Release() {
    if (!packs || packed.Count() != pixels.size()) return;
    pixels.clear();
    pixels.shrink_to_fit();
  }
  bool Store() {
    if (!packs || pixels.empty()) return true;
    if (!packed.Pack(pixels.data(), pixels.size())) return false;
    Release();
    return true;
  }
  // Store() after a step that may or may not have changed the pixels (in place or not): a
  // frame left as it was keeps sharing the packed bytes it had (often the document's).
  bool StoreIfChanged() {
    if (!packs || pixels.empty()) return true;
    if (packed.Count() == pixels.size()) {
      std::vector<uint8_t> was;
      if (!packed.UnpackTo(was)) return false;
      if (was == pixels) {
        Release();
        return true;
      }
    }
    return Store();
  }

  void Drop() {
    pixels.clear();
    pixels.shrink_to_fit();
    packed.Clear();
    encoded = EncodedImage{};
    hasEncoded = false;
    dropped = true;
  }
};

struct FinalPalette {
  int version = 0x300;
  int count = 0;                            // entries in use, 0..256
  std::array<PALETTEENTRY, 256> entries{};  // zero-filled: entries past the count are black

  void Clear() {
    version = 0;
    count = 0;
    entries.fill(PALETTEENTRY{});
  }
};

// Whether a viewer shows frame `f` differently without its graphic control block (8 bytes):
// a delay, transparency, a wait for input, or a disposal other than leaving it in place.
inline bool NeedsControlBlock(const FrameRecord& f) {
  return f.delay != 0 || f.transparencyFlag || f.userInput || (f.disposal != 0 && f.disposal != 1);
}
constexpr size_t kControlBlockBytes = 8;

// The 4-byte colour of `index` in frame `f`: its own palette with the local table flag,
// else the final palette.
inline const PALETTEENTRY& FrameColor(const FrameRecord& f, const FinalPalette& pal, int index) {
  return f.localTableFlag ? f.palette[size_t(index)] : pal.entries[size_t(index)];
}

}  // namespace optimize
