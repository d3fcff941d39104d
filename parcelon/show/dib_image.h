#pragma once
// A device-independent bitmap (a BITMAPINFOHEADER, its colour table, the rows) as a picture:
// 1, 4 and 8 bits through the table, 16 (5-5-5), 24 and 32 bits direct, uncompressed, rows
// bottom-up or (negative height) top-down, up to 4 Mpixels. Anything else, or rows that the
// bits do not hold, gives an empty picture.
#include "parcelon/show/raster_image.h"

#include <cstdint>
#include <span>

namespace parcelon::show {

RasterImage DecodeDib(std::span<const uint8_t> info, std::span<const uint8_t> bits);

}  // namespace parcelon::show
