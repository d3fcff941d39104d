#pragma once
// Fills a rectangle with one palette colour, as the palette cells and the colour swatch
// show their colours.
#include <cstdint>

class QPainter;

// `colour` is 0x00BBGGRR (red in the low byte); right and bottom are exclusive.
// Nothing is drawn for an empty rectangle.
void DrawColorRect(QPainter& painter, int left, int top, int right, int bottom, uint32_t colour);
