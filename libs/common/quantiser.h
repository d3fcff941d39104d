#pragma once
// The global palette quantiser: one palette computed from every frame of an animation
// together, then each frame mapped to it. The palette comes from libimagequant; the mapping
// (nearest colour, or our own Floyd–Steinberg that leaves transparent pixels out) is ours.
//
//   cvt32BeginGlobalPal pulls the frames through a supplier and builds the palette;
//   cvt32ToI8GlobalPal maps one frame (3 bytes per pixel) to 8-bit indices of it;
//   cvt32EndGlobalPal ends the context.
//
// Quality: libimagequant at speed 3 (one step slower and better than its default of 4)
// with no minimum quality, so a palette is always produced.
//
// Memory: what the quantiser holds grows with the colours counted and the pixels it is
// handed at once (callers hand large frames over in bands of rows). When memory runs out,
// in the library or here, both calls throw std::bad_alloc, so that callers can say so.
#include "libs/imaging/cpalette.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace common {

// Supplies the next frame: *rgb = width × height pixels of red, green, blue, rows packed;
// *mask = one byte per pixel, 0xFF opaque, 0 for a pixel that must not count. Returns 1
// while it supplies a frame, 0 when no frame is left or the user aborted.
using GlobalPalSupplier = int (*)(const uint8_t** rgb, const uint8_t** mask, int* width, int* height, void* state);

class CGlobalPalContext;
struct GlobalPalContextDeleter {
  void operator()(CGlobalPalContext* context) const;
};
using GlobalPalHandle = std::unique_ptr<CGlobalPalContext, GlobalPalContextDeleter>;

// Builds a palette of at most `colours` (1..256) entries from every opaque pixel of every
// supplied frame. The reserved arguments are 0. On success *outPalette holds the colours
// (red, green, blue, flags 0), *outContext the context for mapping; returns 1. Returns 0
// when the count is out of range, a frame is malformed, the supplier aborted before any
// frame, or the library fails.
int cvt32BeginGlobalPal(int reserved0, int colors, int reserved1, int reserved2, int reserved3,
                        GlobalPalSupplier supplier, void* state, platform::CPalette* outPalette,
                        GlobalPalHandle* outContext);

// Maps width × height pixels (3 bytes each) to indices of the context's palette, with
// Floyd–Steinberg dithering when `dither` is non-zero and nearest colours otherwise.
// `mask` (one byte a pixel, 0 = transparent; null = all opaque) keeps the transparent pixels
// out of the dither: their error reaches no visible neighbour. Colours already in the
// palette map to it exactly, with dither or without. Every index is below the palette's
// entry count. `variant` is kept for callers (2).
// Returns 1 on success, 0 on failure (out is then left empty).
int cvt32ToI8GlobalPal(const uint8_t* rgb, const uint8_t* mask, int width, int height, std::vector<uint8_t>* out,
                       int dither, int variant, const GlobalPalHandle& context);

// Ends the context; the handle is empty afterwards.
void cvt32EndGlobalPal(GlobalPalHandle& context);

}  // namespace common
