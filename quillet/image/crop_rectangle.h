#pragma once
// The crop rectangle of the Crop dialog and what the mouse and the arrow keys do to it, in
// image (frame) coordinates with right and bottom excluded, kept inside the W × H image
// with at least one pixel each way. Window points are mapped through the view's geometry,
// so the rules hold at every zoom; the widget only draws and scrolls.
#include "libs/imaging/imaging_types.h"
#include "quillet/image/view_geometry.h"

namespace crophandle {
// Bits of the edges a handle moves.
constexpr int kRight = 1;
constexpr int kBottom = 2;
constexpr int kLeft = 4;
constexpr int kTop = 8;
constexpr int kMove = 0;     // inside the rectangle: the whole rectangle moves
constexpr int kNone = 4096;  // outside, or no rectangle
}  // namespace crophandle

namespace image {

// Cursor resource of a handle (quillet::IDCUR_CROP_*); 0 for the arrow.
int CropCursorFor(int handle);

constexpr int kCropHandleReach = 3;  // a handle answers 3 window pixels around its point (7 × 7)
constexpr int kCropHitMargin = 2;    // the rectangle answers 2 window pixels beyond its edges
constexpr int kCropClickGrow = 4;    // a click outside makes a rectangle this far around the point

// Sides at which a dragging pointer was held inside the image rectangle.
struct ClampSides {
  int x = 0;  // -1 left, 1 right, 0 none
  int y = 0;  // -1 top, 1 bottom, 0 none
  bool Any() const { return x != 0 || y != 0; }
};

}  // namespace image

class CCropRectangle {
 public:
  // The image and the starting rectangle: (0, 0, R, B) by the size rule, then constrained.
  void SetImageSize(int width, int height);
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  const PixelBox& Rect() const { return m_rect; }
  bool HasRect() const { return !(m_rect.right == m_rect.left && m_rect.bottom == m_rect.top); }
  // Normalises and constrains `r` and takes it; true when the rectangle changed.
  bool SetRect(PixelBox r);

  // The rectangle in window coordinates, limited to the client area and grown by 2.
  PixelBox HitRect(const image::ViewGeometry& g) const;
  // Handle code of a window point.
  int HitTest(ZPoint window, const image::ViewGeometry& g) const;

  // Mouse press; true when the rectangle changed (a click outside makes a new one).
  bool Press(ZPoint window, const image::ViewGeometry& g);
  // Mouse move while dragging; true when the rectangle changed. `clamped` tells the sides at
  // which the pointer was held (auto-scroll goes on there).
  bool Move(ZPoint window, const image::ViewGeometry& g, image::ClampSides* clamped = nullptr);
  // One auto-scroll step: the grabbed edges (or the whole rectangle) one image pixel further
  // toward `sides`; true when something moved.
  bool StepToward(image::ClampSides sides);
  void Release() { m_dragging = false; }
  bool IsDragging() const { return m_dragging; }
  int Handle() const { return m_handle; }

  // Arrow key (dx, dy each -1, 0 or 1): moves the rectangle, or with `resize` its
  // bottom-right corner. False when nothing changed. `corner` gets the corner that moved.
  bool Key(int dx, int dy, bool resize, ZPoint* corner = nullptr);

 private:
  PixelBox Resized(PixelBox r, ZPoint p) const;  // the grabbed edges moved to p
  PixelBox Pushed(PixelBox r) const;             // moved back inside keeping its size

  int m_width = 0, m_height = 0;
  PixelBox m_rect;
  ZPoint m_anchor;
  bool m_dragging = false;
  int m_handle = crophandle::kNone;
};
