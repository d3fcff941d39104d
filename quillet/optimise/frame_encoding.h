#pragma once
// A frame's image data as our own LZW writes it, and the bytes that takes in the file.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace optimise {

struct EncodedImage {
  int minCodeSize = 2;
  std::vector<uint8_t> data;  // the code stream, no sub-block framing
};

struct EncodeRule {
  bool compatible = false;  // never frozen; eager clears
  bool bothResets = true;   // false: only reset-when-full is tried (a quicker size)
};

// Bytes the image data of width × height indices takes in the file (code size byte,
// sub-blocks, terminator) at the smallest code size its largest index allows and the
// better reset rule. Rows are taken in file order: the interlace passes when interlaced.
// A size past `giveUpAbove` bytes is not finished: the result is then only known to be larger.
size_t ImageFileBytes(const uint8_t* pixels, int width, int height, bool interlaced, const EncodeRule& rule,
                      size_t giveUpAbove = SIZE_MAX);

// The same choice, with the data made. `alternative` (null: none), one per pixel: another
// index that pixel may be written as (see gifsa::LzwOptions::alternative).
void EncodeImage(const uint8_t* pixels, int width, int height, bool interlaced, const EncodeRule& rule,
                 EncodedImage* out, const uint8_t* alternative = nullptr);

}  // namespace optimise
