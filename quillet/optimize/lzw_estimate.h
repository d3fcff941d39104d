#pragma once
// The size a frame's pixels take as GIF LZW data, without writing it.
#include <cstddef>
#include <cstdint>

namespace optimize {

// Bytes of the packed LZW code stream for width × height pixels taken row after row, at a
// minimum code size of 8: a clear code first, no end code, codes of 9 to 12 bits, a clear
// whenever the table is full, least significant bit first, a partly filled last byte
// counted. Block length bytes and the block terminator are not counted. False only when
// the working memory cannot be obtained.
bool EstimateLzwSize(const uint8_t* pixels, int width, int height, size_t* byteCount);

}  // namespace optimize
