#pragma once
// The image view's zoom steps and its mapping between window pixels and image pixels, as a
// plain value so that it can be checked without a window (the crop view uses it too).
// Zoom: 1 = 1:1, 2..8 enlarge by that factor, -2..-8 reduce to 1/2..1/8.
#include "libs/imaging/imaging_types.h"

namespace image {

constexpr int kLayoutCentre = 0x40;  // centre horizontally when narrower than the window
constexpr int kLayoutLeft = 0x10;    // at the left edge, one pixel in
constexpr int kLayoutRight = 0x20;   // at the right edge

struct ViewGeometry {
  int zoom = 1;
  int layout = kLayoutCentre;
  ZPoint picture{1, 1};  // logical screen size (1 × 1 without a document)
  ZPoint client;         // client area size
  ZPoint scroll;         // scroll positions (view pixels)

  // Size of the picture at the zoom, view pixels.
  ZPoint ZoomedSize() const;
  // The view pixel shown at the client's top-left; negative when the picture is centred.
  ZPoint Origin() const;
  // Client area covered by the picture.
  PixelBox ImageRect() const;

  ZPoint ScreenToImage(ZPoint p) const;
  ZPoint ImageToScreen(ZPoint p) const;
  // Image to window: a reduced view covers the partial block at the right and bottom.
  PixelBox ImageToScreen(const PixelBox& r) const;
  // Window to image: an enlarged view takes in the whole last image pixel.
  PixelBox ScreenToImage(const PixelBox& r) const;
};

// Zoomed size of a w × h picture.
ZPoint ZoomedSize(int width, int height, int zoom);

// Next zoom level in, or 0 when the zoom is already 8 (the caller beeps).
int ZoomInStep(int zoom);
// Next zoom level out, or 0 when it is 1/8 or the picture would become 7 pixels or less on
// either side (the caller beeps and keeps the zoom).
int ZoomOutStep(int zoom, int width, int height);

// Which scroll bars a zoomed picture needs in a window (the preview's view uses the same
// rules): `full` is the client size with the room of the bars shown now given back, `bar`
// the vertical bar's width and the horizontal bar's height, `origin` the current origin. A
// needed bar takes room from the other direction, which may then need its bar too.
struct ScrollBarLayout {
  bool horizontal = false;
  bool vertical = false;
  ZPoint page;      // client size left beside the bars
  ZPoint position;  // scroll positions kept within range (0 without a bar)
};
ScrollBarLayout LayoutScrollBars(ZPoint zoomed, ZPoint full, ZPoint bar, ZPoint origin);

}  // namespace image
