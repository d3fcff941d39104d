#pragma once
// Colour-space conversion for the palette sort keys.
#include <cstdint>

constexpr int32_t kHueUndefined = 0x7FFF;

// mode 2: count colours of 3 bytes (red, green, blue) become count triples of 32-bit
// values in destination:
//   hue        0..359 degrees (0 red, 120 green, 240 blue); kHueUndefined for greys,
//   saturation 0..255, (max - min) * 255 / max rounded, 0 for black,
//   brightness 0..255, the largest of the three channels.
// Other modes are not supported and return 0.
int i32ColorspaceConvert(int32_t* destination, const uint8_t* source, int count, int mode);
