#pragma once
// Packed device-independent bitmaps as the style preview draws them: a 40-byte
// BITMAPINFOHEADER, the colour table as RGBQUAD (blue, green, red, 0), then the rows
// bottom-up, each padded to a multiple of 4 bytes.
#include "libs/imaging/cpalette.h"

#include <QImage>
#include <cstdint>
#include <vector>

namespace parcelon {

struct GifFrame;

constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;

// Colour count: the global table size for a frame on the global table, else its colours in
// use; 1 bit for up to 2 colours, 4 for up to 16, else 8. Indices beyond the colour count
// are written as 0. Empty when the frame is empty or too large.
std::vector<uint8_t> FrameToDib(const GifFrame& frame);

// The bitmap's colour table as a palette: colours used, or 2/16/256 from the bit count when
// that is 0, bounded by 256 and by the bytes the block really has. Both the 40-byte and the
// 12-byte header are understood. Invalid (empty) when there is no table.
platform::CPalette PaletteFromDib(const std::vector<uint8_t>& dib);

// Bytes per row: width × bits rounded up to whole 32-bit words.
uint64_t DibStride(uint32_t width, uint32_t bitCount);

// The packed bitmap as an image (1/4/8 bits with a colour table); null when malformed.
QImage DibToImage(const std::vector<uint8_t>& dib);

}  // namespace parcelon
