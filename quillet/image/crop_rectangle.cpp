/*
 * Keeps one crop rectangle inside an image and changes it by mouse drags, auto-scroll steps and
 * arrow keys. Window points become image points first; Resized or Pushed then proposes a box, and
 * SetRect normalises and constrains it before it replaces m_rect. Press picks the handle and
 * starts a drag; Move and StepToward act only while that drag lasts and depend on the code in
 * m_handle. SetImageSize has to come first, since without an image size SetRect and Press refuse
 * everything.
 */
#include "quillet/image/crop_rectangle.h"

#include "quillet/resources/quillet_ids.h"

#include <algorithm>
#include <cstdlib>

using namespace image;

using namespace crophandle;

namespace {

// Starting size of the rectangle on one axis of the given image size.
int StartSize(int size) {
  if (size >= 44) return 36;
  if (size >= 28) return 20;
  if (size >= 12) return 8;
  if (size >= 5) return 4;
  return 1;
}

// One axis of the constraint: [lo, hi) inside 0..limit, at least one pixel.
void ConstrainAxis(int& lo, int& hi, int limit) {
  const int size = hi - lo;
  if (size > limit) {
    // The extra -1 rounds an odd excess up: 15 pixels against a limit of 10 give -3, so 9 remain,
    // while 14 give -2 and exactly 10 remain.
    const int shrink = (limit - size - 1) / 2;  // negative: taken off each side
    lo -= shrink;
    hi += shrink;
  } else if (size == 0) {
    // An empty span opens to both sides, so 5..5 becomes 4..6; at 0 the steps below cut it to
    // 0..1.
    --lo;
    ++hi;
  }
  if (lo < 0) lo = 0;
  if (hi <= 0) hi = 1;
  if (hi > limit) {
    hi = limit;
    if (hi - lo < 1) lo = limit - 1;
  }
}

bool Near(ZPoint p, ZPoint handle) {
  return std::abs(p.x - handle.x) <= kCropHandleReach && std::abs(p.y - handle.y) <= kCropHandleReach;
}

}  // namespace

int image::CropCursorFor(int handle) {
  switch (handle) {
    case kRight:
    case kLeft: return quillet::IDCUR_CROP_LEFT_RIGHT;
    case kBottom:
    case kTop: return quillet::IDCUR_CROP_UP_DOWN;
    case kRight | kBottom:
    case kLeft | kTop: return quillet::IDCUR_CROP_DIAGONAL_DOWN;
    case kLeft | kBottom:
    case kRight | kTop: return quillet::IDCUR_CROP_DIAGONAL_UP;
    case kMove: return quillet::IDCUR_CROP_MOVE;
    default: return 0;
  }
}

void CCropRectangle::SetImageSize(int width, int height) {
  m_width = width;
  m_height = height;
  m_rect = {};
  m_dragging = false;
  m_handle = kNone;
  if (width > 0 && height > 0) SetRect({0, 0, StartSize(width), StartSize(height)});
}

bool CCropRectangle::SetRect(PixelBox r) {
  if (m_width <= 0 || m_height <= 0) return false;
  r = PixelBox::Spanning({r.left, r.top}, {r.right, r.bottom});
  // Empty means no extent on either axis, as in HasRect. An empty box is ignored while there is no
  // rectangle; otherwise it grows to a small one around its point.
  const bool empty = r.right == r.left && r.bottom == r.top;
  if ((empty && !HasRect()) || (!empty && r == m_rect)) return false;
  ConstrainAxis(r.left, r.right, m_width);
  ConstrainAxis(r.top, r.bottom, m_height);
  // Different boxes can constrain to the same rectangle, so the comparison is repeated before a
  // change is reported.
  if (HasRect() && r == m_rect) return false;
  m_rect = r;
  return true;
}

PixelBox CCropRectangle::HitRect(const ViewGeometry& g) const {
  const PixelBox w = g.ImageToScreen(m_rect);
  const PixelBox client{0, 0, g.client.x, g.client.y};
  // Cutting at the client area brings the handles of a partly scrolled-out rectangle to the
  // window's edge, where they can still be grabbed.
  const PixelBox limited{std::max(w.left, client.left), std::max(w.top, client.top), std::min(w.right, client.right),
                         std::min(w.bottom, client.bottom)};
  return limited.Inflated(kCropHitMargin);
}

int CCropRectangle::HitTest(ZPoint p, const ViewGeometry& g) const {
  if (!HasRect()) return kNone;
  const PixelBox r = HitRect(g);
  const int right = r.right - 1, bottom = r.bottom - 1;
  const int midX = r.left + (r.Width() - 1) / 2, midY = r.top + (r.Height() - 1) / 2;
  const struct {
    ZPoint at;
    int code;
  } handles[] = {
      {{r.left, r.top}, kLeft | kTop},     {{right, r.top}, kRight | kTop}, {{right, bottom}, kRight | kBottom},
      {{r.left, bottom}, kLeft | kBottom}, {{midX, r.top}, kTop},           {{right, midY}, kRight},
      {{midX, bottom}, kBottom},           {{r.left, midY}, kLeft}};
  // Corners stand first in the table, so where the handles of a small rectangle overlap, the
  // corner wins over the edge.
  for (const auto& h : handles)
    if (Near(p, h.at)) return h.code;
  return r.Contains(p) ? kMove : kNone;
}

bool CCropRectangle::Press(ZPoint p, const ViewGeometry& g) {
  if (m_width <= 0 || m_height <= 0) return false;
  if (!g.ImageRect().Inflated(kCropHitMargin).Contains(p)) return false;
  const ZPoint image = g.ScreenToImage(p);
  m_handle = HitTest(p, g);
  if (m_handle == kNone) {
    return SetRect(
        {image.x - kCropClickGrow, image.y - kCropClickGrow, image.x + kCropClickGrow, image.y + kCropClickGrow});
  }
  m_anchor = image;
  if (m_handle & kTop) m_anchor.y = m_rect.top;
  if (m_handle & kBottom) m_anchor.y = m_rect.bottom;
  if (m_handle & kLeft) m_anchor.x = m_rect.left;
  if (m_handle & kRight) m_anchor.x = m_rect.right;
  m_dragging = true;
  return false;
}

PixelBox CCropRectangle::Resized(PixelBox r, ZPoint p) const {
  // An edge stops one pixel short of the opposite one: with right at 20, dragging left to 35 gives
  // 19. The inner max keeps the bounds of std::clamp in order, which it requires.
  if (m_handle & kLeft) r.left = std::clamp(p.x, 0, std::max(r.right - 1, 0));
  if (m_handle & kRight) r.right = std::clamp(p.x, r.left + 1, std::max(m_width, r.left + 1));
  if (m_handle & kTop) r.top = std::clamp(p.y, 0, std::max(r.bottom - 1, 0));
  if (m_handle & kBottom) r.bottom = std::clamp(p.y, r.top + 1, std::max(m_height, r.top + 1));
  return r;
}

PixelBox CCropRectangle::Pushed(PixelBox r) const {
  int dx = 0, dy = 0;
  // Assumes r is no larger than the image, as only one side per axis is corrected: 85..105 in a
  // width of 100 becomes 80..100.
  if (r.left < 0) dx = -r.left;
  else if (r.right > m_width) dx = m_width - r.right;
  if (r.top < 0) dy = -r.top;
  else if (r.bottom > m_height) dy = m_height - r.bottom;
  return r.Offset(dx, dy);
}

bool CCropRectangle::Move(ZPoint p, const ViewGeometry& g, ClampSides* clamped) {
  if (!m_dragging) return false;
  const PixelBox image = g.ImageRect();
  // The right and bottom edges of the picture count as on it, so an edge can reach W and H.
  ClampSides sides;
  if (p.x < image.left) sides.x = -1;
  else if (p.x > image.right) sides.x = 1;
  if (p.y < image.top) sides.y = -1;
  else if (p.y > image.bottom) sides.y = 1;
  if (clamped) *clamped = sides;
  const ZPoint held{std::clamp(p.x, image.left, image.right), std::clamp(p.y, image.top, image.bottom)};
  const ZPoint at = g.ScreenToImage(held);
  if (m_handle != kMove) {
    const PixelBox r = Resized(m_rect, at);
    return r != m_rect && SetRect(r);
  }
  if (at == m_anchor) return false;
  const PixelBox r = Pushed(m_rect.Offset(at.x - m_anchor.x, at.y - m_anchor.y));
  // The anchor follows the pointer even where Pushed cut the shift short, so the rectangle moves
  // back as soon as the pointer reverses.
  m_anchor = at;
  return SetRect(r);
}

bool CCropRectangle::StepToward(ClampSides sides) {
  if (!m_dragging || !sides.Any()) return false;
  PixelBox r = m_rect;
  if (m_handle == kMove) {
    r = Pushed(r.Offset(sides.x, sides.y));
  } else {
    ZPoint p{(m_handle & kLeft) ? r.left : r.right, (m_handle & kTop) ? r.top : r.bottom};
    p.x += sides.x;
    p.y += sides.y;
    r = Resized(r, p);
  }
  return r != m_rect && SetRect(r);
}

bool CCropRectangle::Key(int dx, int dy, bool resize, ZPoint* corner) {
  if (!HasRect()) return false;
  PixelBox r;
  if (resize) {
    // Resized takes its edges from m_handle, so the code is set here and stays set after the key.
    m_handle = kRight | kBottom;
    r = Resized(m_rect, {m_rect.right + dx, m_rect.bottom + dy});
  } else {
    r = Pushed(m_rect.Offset(dx, dy));
  }
  if (r == m_rect || !SetRect(r)) return false;
  if (corner) *corner = resize ? ZPoint{m_rect.right, m_rect.bottom} : ZPoint{m_rect.left, m_rect.top};
  return true;
}
