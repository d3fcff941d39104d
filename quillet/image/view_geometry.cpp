/*
 * Maps between client pixels and picture pixels by way of view pixels, which are picture pixels
 * after zooming. Origin links the two: client position plus origin gives the view pixel, and the
 * zoom then multiplies or divides. The rectangle mappings widen their far edge before using the
 * point mappings, because integer division rounds down there.
 */
#include "quillet/image/view_geometry.h"

#include <algorithm>

namespace image {

ZPoint ZoomedSize(int w, int h, int zoom) {
  if (zoom >= 2) return {w * zoom, h * zoom};
  if (zoom <= -2) {
    const int n = -zoom;
    // Rounds up so that a partial last block still gets a view pixel: width 10 at zoom -4 gives 13
    // / 4 = 3.
    return {(w + n - 1) / n, (h + n - 1) / n};
  }
  return {w, h};
}

int ZoomInStep(int zoom) {
  if (zoom >= 8) return 0;
  // Steps over -1 and 0, which leaves 0 free to mean that there is no further step.
  return zoom == -2 ? 1 : zoom + 1;
}

int ZoomOutStep(int zoom, int width, int height) {
  if (zoom <= -8) return 0;
  const int next = zoom == 1 ? -2 : zoom - 1;
  const ZPoint size = ZoomedSize(width, height, next);
  // A 20-pixel side at zoom -2 would go to 22 / 3 = 7 at -3, so the step is refused.
  return size.x > 7 && size.y > 7 ? next : 0;
}

ZPoint ViewGeometry::ZoomedSize() const { return image::ZoomedSize(picture.x, picture.y, zoom); }

ZPoint ViewGeometry::Origin() const {
  const ZPoint size = ZoomedSize();
  ZPoint o = scroll;
  if (size.x < client.x) {
    // A client 100 wide and a picture 40 wide give -30, so the picture starts at client x 30.
    if (layout & kLayoutCentre) o.x = -((client.x - size.x) / 2);
    else if (layout & kLayoutLeft) o.x = -1;
    else if (layout & kLayoutRight) o.x = size.x - client.x + 1;
  }
  // The layout flags act on x only; a picture shorter than the client is centred vertically
  // whatever they say.
  if (size.y < client.y) o.y = -((client.y - size.y) / 2);
  return o;
}

PixelBox ViewGeometry::ImageRect() const {
  const ZPoint o = Origin(), size = ZoomedSize();
  PixelBox r{0, 0, client.x, client.y};
  if (o.x < 0) {
    r.left = -o.x;
    r.right = -o.x + size.x;
  }
  if (o.y < 0) {
    r.top = -o.y;
    r.bottom = -o.y + size.y;
  }
  return r;
}

ZPoint ViewGeometry::ScreenToImage(ZPoint p) const {
  const ZPoint o = Origin();
  // Gives the first picture pixel of the block; the result is not limited to the picture.
  if (zoom <= -2) return {(o.x + p.x) * -zoom, (o.y + p.y) * -zoom};
  const int z = std::max(zoom, 1);
  return {(o.x + p.x) / z, (o.y + p.y) / z};
}

ZPoint ViewGeometry::ImageToScreen(ZPoint p) const {
  const ZPoint o = Origin();
  // Not limited to the 16-bit drawing range of old displays (32000): a 5000-pixel row at 8X
  // is 40000 view pixels wide, and its right end must map where it is drawn.
  const ZPoint v =
      zoom <= -2 ? ZPoint{p.x / -zoom, p.y / -zoom} : ZPoint{p.x * std::max(zoom, 1), p.y * std::max(zoom, 1)};
  return {v.x - o.x, v.y - o.y};
}

PixelBox ViewGeometry::ImageToScreen(const PixelBox& r) const {
  // At zoom -4 a right edge of 10 becomes 13 / 4 = 3, matching the rounding in ZoomedSize.
  const int grow = zoom <= -2 ? -zoom - 1 : 0;
  const ZPoint tl = ImageToScreen(ZPoint{r.left, r.top});
  const ZPoint br = ImageToScreen(ZPoint{r.right + grow, r.bottom + grow});
  return {tl.x, tl.y, br.x, br.y};
}

PixelBox ViewGeometry::ScreenToImage(const PixelBox& r) const {
  // At zoom 4 a right edge of view pixel 5 becomes 8 / 4 = 2, so the partly covered pixel 1 is
  // included.
  const int grow = zoom > 1 ? zoom - 1 : 0;
  const ZPoint tl = ScreenToImage(ZPoint{r.left, r.top});
  const ZPoint br = ScreenToImage(ZPoint{r.right + grow, r.bottom + grow});
  return {tl.x, tl.y, br.x, br.y};
}

ScrollBarLayout LayoutScrollBars(ZPoint zoomed, ZPoint full, ZPoint bar, ZPoint origin) {
  ScrollBarLayout l;
  ZPoint over{zoomed.x - full.x, zoomed.y - full.y};
  ZPoint pos = origin;
  l.horizontal = over.x > 0;
  if (l.horizontal) over.y += bar.y;
  else pos.x = 0;
  if (over.y > 0) {
    l.vertical = true;
    over.x += bar.x;
    // The vertical bar may have taken the width that was just enough, and the horizontal bar added
    // now takes height in turn.
    if (!l.horizontal && over.x > 0) {
      l.horizontal = true;
      over.y += bar.y;
    }
  } else {
    pos.y = 0;
  }
  // With the bars' room added in, the excess is also the largest scroll position.
  if (over.x > 0) pos.x = std::min(pos.x, over.x);
  if (over.y > 0) pos.y = std::min(pos.y, over.y);
  // A centred picture has a negative origin, which no scroll bar can show.
  l.position = {std::max(pos.x, 0), std::max(pos.y, 0)};
  l.page = {full.x - (l.vertical ? bar.x : 0), full.y - (l.horizontal ? bar.y : 0)};
  return l;
}

}  // namespace image
