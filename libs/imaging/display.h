#pragma once
// Showing rows of pixels in a rectangle of a paint device. The "device context" is the
// QPainter the caller is painting with (a widget's paint event, or a QImage).
#include "libs/imaging/imaging_types.h"

class QPainter;
namespace platform {
class CPalette;
}

struct DISP32DEVINFO {
  // Display class: 4 and above mean a true-colour device; below 4 a palette device, on
  // which callers ask for dithered output. Qt paints in true colour, so this is always 5.
  uint32_t displayClass = 0;
  uint32_t bitsPerPixel = 0;
  uint32_t reserved[6] = {};
};
constexpr uint32_t kDisplayClassTrueColor = 5;

int disp32GetDevInfo(DISP32DEVINFO* info);

// Starts a show into (left, top, right, bottom) of dc. bitsPerPixel 24 (red, green, blue) or
// 8 (indices into palette, which is then required). The two flags ask for dithering on
// palette devices; on a true-colour device they change nothing.
int disp32ShowInit(HDISP32* handle, QPainter* dc, int bitsPerPixel, int left, int top, int right, int bottom,
                   const platform::CPalette* palette, int ditherFlag, int halftoneFlag);
// Draws `rows` rows, each bytesPerRow bytes apart, below the rows shown so far. Rows past the
// rectangle's bottom are dropped. bytesPerRow must cover the rectangle's width.
int disp32ShowData(HDISP32 handle, const uint8_t* pixels, int reserved1, int reserved2, int rows, int bytesPerRow);
int disp32ShowEnd(HDISP32 handle);
