#pragma once
// Row fills and row scaling used by the views to build their tiles.
#include <cstdint>

// count copies of a patternSize-byte pattern (3 for a red, green, blue colour).
int mem32Fill(void* destination, const void* pattern, int patternSize, int count);

// One row of width pixels, each repeated factor times (factor >= 1).
int mem32Enlarge(uint8_t* destination, const uint8_t* source, int width, int factor, int bytesPerPixel, int reserved);

// One row of ceil(width / n) pixels from a band of source rows, each width × bytesPerPixel
// bytes, one right after the other. rows is the band's height; 0 means n (a full band), a
// smaller value the short last band of a tile. With 3 bytes per pixel every output pixel is
// the rounded average of its block (n columns, or fewer at the right end, by the band's
// rows), which keeps thin lines and dithers readable when zoomed out. With 1 byte per pixel
// the values are palette indices, which cannot be averaged: the block's top-left pixel is taken.
int mem32Reduce(uint8_t* destination, const uint8_t* source, int width, int n, int bytesPerPixel, int rows);
