/*
 * Shows a picture with a crop rectangle over it and turns mouse and arrow-key input into changes
 * of that rectangle. m_crop decides what a press, move or key does; the handlers here pass it the
 * current view geometry and save its rectangle beforehand. When it reports a change, RectChanged
 * repaints the old and new outlines and notifies the dialog. A drag held at the picture's edge
 * goes on by timer: m_clamped, filled in by mouseMoveEvent, tells AutoScrollStep which way to go.
 */
#include "quillet/image/ui/crop_view.h"

#include "libs/dialogs/ui/dialog_base.h"
#include "quillet/base/helpers.h"
#include "quillet/resources/quillet_ids.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <climits>

using namespace image;

using namespace quillet;

namespace {

constexpr int kAutoScrollMs = 20;  // pause between auto-scroll steps while the pointer is out
constexpr int kHandleSize = 4;     // handles are 4 × 4 window pixels centred on their points
const QColor kHandleColor(0, 0, 255);

QRect ToQRect(const PixelBox& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

Qt::CursorShape CursorShape(int resource) {
  switch (resource) {
    case IDCUR_CROP_LEFT_RIGHT: return Qt::SizeHorCursor;
    case IDCUR_CROP_UP_DOWN: return Qt::SizeVerCursor;
    case IDCUR_CROP_DIAGONAL_DOWN: return Qt::SizeFDiagCursor;
    case IDCUR_CROP_DIAGONAL_UP: return Qt::SizeBDiagCursor;
    case IDCUR_CROP_MOVE: return Qt::SizeAllCursor;
    default: return Qt::ArrowCursor;
  }
}

// Corners and edge midpoints of a window rectangle (right and bottom excluded).
std::array<QPoint, 8> HandlePoints(const PixelBox& r) {
  // Right and bottom are excluded, so the last pixel inside is one less. For left 10 and right 20
  // the handles sit at x = 10, 14 and 19.
  const int right = r.right - 1, bottom = r.bottom - 1;
  const int midX = r.left + (r.Width() - 1) / 2, midY = r.top + (r.Height() - 1) / 2;
  return {QPoint(r.left, r.top), QPoint(right, r.top), QPoint(right, bottom), QPoint(r.left, bottom),
          QPoint(midX, r.top),   QPoint(right, midY),  QPoint(midX, bottom),  QPoint(r.left, midY)};
}

QRect HandleSquare(QPoint p) {
  // A point at x = 10 gives a square over pixels 8 to 11, so handles reach beyond the rectangle's
  // own edge.
  return QRect(p.x() - kHandleSize / 2, p.y() - kHandleSize / 2, kHandleSize, kHandleSize);
}

// The four one-pixel edges along the inside of a window rectangle.
std::array<QRect, 4> EdgeStrips(const PixelBox& r) {
  // QRect's right() and bottom() are the last pixels inside, which puts the far strips within the
  // rectangle.
  const QRect q = ToQRect(r);
  return {QRect(q.left(), q.top(), q.width(), 1), QRect(q.left(), q.bottom(), q.width(), 1),
          QRect(q.left(), q.top(), 1, q.height()), QRect(q.right(), q.top(), 1, q.height())};
}

}  // namespace

CCropImageView::CCropImageView(QWidget* parent) : CImageView(parent) {
  dialogs::SetControlId(this, IDC_CROP_VIEW);
  setFocusPolicy(Qt::StrongFocus);  // a tab stop: the arrow keys move the rectangle
}

CCropView::CCropView(QWidget* parent) : CCropImageView(parent) {
  viewport()->setMouseTracking(true);  // the pointer read-out and the cursor follow the mouse
  m_autoScroll.setInterval(kAutoScrollMs);
  connect(&m_autoScroll, &QTimer::timeout, this, &CCropView::AutoScrollStep);
}

void CCropView::SetImage(int layout, int is24Bit, uint8_t* pixels, int width, int height,
                         const platform::CPalette* palette) {
  // The base view comes first, so that RectChanged maps both rectangles with the new picture's
  // geometry. Null pixels count as a 0 x 0 image, whatever size was passed.
  CImageView::SetImage(layout, is24Bit, pixels, width, height, palette);
  const PixelBox old = m_crop.Rect();
  m_crop.SetImageSize(pixels ? width : 0, pixels ? height : 0);
  RectChanged(old);
}

// The window area PaintOverlay may touch for this rectangle, without its interior. It must cover
// everything drawn there, or remains of the old outline would stay on screen. Handles are included
// even when the view has no focus.
QRegion CCropView::RectRegion(const PixelBox& imageRect) const {
  if (imageRect.IsEmpty()) return {};
  const PixelBox w = ImageToScreen(imageRect);
  QRegion region;
  for (const QRect& strip : EdgeStrips(w)) region += strip;
  for (const QPoint& p : HandlePoints(w)) region += HandleSquare(p);
  return region;
}

// Call after m_crop has changed, with the rectangle it had before; m_crop supplies the new one.
void CCropView::RectChanged(const PixelBox& oldRect) {
  viewport()->update(RectRegion(oldRect) + RectRegion(m_crop.Rect()));
  dialogs::NotifyParent(this, QN_CROP_CHANGED);
}

void CCropView::PaintOverlay(QPainter& painter) {
  if (!HasPixels() || !m_crop.HasRect()) return;
  const PixelBox w = ImageToScreen(m_crop.Rect());
  painter.save();
  // The clip is wider than the picture because handles on its border stick out past it.
  painter.setClipRect(ToQRect(GetImageRect()).adjusted(-kHandleSize, -kHandleSize, kHandleSize, kHandleSize));
  // White, then every other pixel inverted: a line that shows on any picture.
  const QBrush halftone(Qt::black, Qt::Dense4Pattern);
  for (const QRect& strip : EdgeStrips(w)) {
    painter.fillRect(strip, Qt::white);
    painter.fillRect(strip, halftone);
  }
  if (hasFocus())
    for (const QPoint& p : HandlePoints(w)) painter.fillRect(HandleSquare(p), kHandleColor);
  painter.restore();
}

void CCropView::focusInEvent(QFocusEvent* event) {
  CCropImageView::focusInEvent(event);
  // Handles are painted only while the view has focus, so gaining or losing it needs a repaint.
  viewport()->update(RectRegion(m_crop.Rect()));
}

void CCropView::focusOutEvent(QFocusEvent* event) {
  CCropImageView::focusOutEvent(event);
  viewport()->update(RectRegion(m_crop.Rect()));
}

void CCropView::UpdateCursor(ZPoint p) {
  const int resource = HasPixels() ? CropCursorFor(m_crop.HitTest(p, Geometry())) : 0;
  viewport()->setCursor(CursorShape(resource));
}

void CCropView::mousePressEvent(QMouseEvent* event) {
  // Taken before the tests below, so a click gives focus even when there is no picture or another
  // button was used.
  setFocus(Qt::MouseFocusReason);
  if (!HasPixels() || event->button() != Qt::LeftButton) return;
  const QPoint q = event->position().toPoint();
  const PixelBox old = m_crop.Rect();
  if (m_crop.Press({q.x(), q.y()}, Geometry())) RectChanged(old);
}

void CCropView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint q = event->position().toPoint();
  // Stored before the notification, because the dialog reads PointerPosition() to answer it.
  m_pointer = {q.x(), q.y()};
  dialogs::NotifyParent(this, QN_CROP_POINTER_MOVED);
  if (!m_crop.IsDragging()) {
    UpdateCursor(m_pointer);
    return;
  }
  const PixelBox old = m_crop.Rect();
  if (m_crop.Move(m_pointer, Geometry(), &m_clamped)) RectChanged(old);
  if (!m_clamped.Any()) {
    m_autoScroll.stop();
  } else if (!m_autoScroll.isActive()) {
    // The first step runs at once instead of after the timer's 20 ms; the timer starts only if the
    // drag is still held at an edge afterwards.
    AutoScrollStep();
    if (m_crop.IsDragging() && m_clamped.Any()) m_autoScroll.start();
  }
}

void CCropView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  m_crop.Release();
  m_autoScroll.stop();
}

// One step of auto-scroll while the dragging pointer is held at the picture's edge: the
// grabbed edges move one image pixel on and the view scrolls by as much (at least one view
// pixel); when nothing can move, the view shows the end of its range on that side.
void CCropView::AutoScrollStep() {
  const ViewGeometry g = Geometry();
  const ZPoint size = g.ZoomedSize();
  // Stops once the drag has ended, the pointer is back inside, or the picture is smaller than the
  // window in both directions and has nothing to scroll.
  if (!m_crop.IsDragging() || !m_clamped.Any() || (size.x < g.client.x && size.y < g.client.y)) {
    m_autoScroll.stop();
    return;
  }
  const PixelBox old = m_crop.Rect();
  if (!m_crop.StepToward(m_clamped)) {
    // A distance meant to exceed the scroll range; the quarter leaves room to add a scroll
    // position without overflowing int.
    ScrollBy(m_clamped.x * (INT_MAX / 4), m_clamped.y * (INT_MAX / 4));
    m_autoScroll.stop();
    return;
  }
  // In a reduced view one image pixel may scale to 0, and the view would then stand still while
  // the edge moved on.
  const int step = std::max(base::ScaleByZoom(1, g.zoom), 1);
  ScrollBy(m_clamped.x * step, m_clamped.y * step);
  // Comes after the scroll, so both outlines are mapped at the new scroll position.
  RectChanged(old);
}

// Centres the corner along each axis on which it lies outside the window, and leaves the other
// axis alone. In a window 400 wide, a corner at x = 450 gives dx = 250 and ends up at 200, if the
// scroll range allows it.
void CCropView::ScrollCornerIntoView(ZPoint corner) {
  const ViewGeometry g = Geometry();
  const ZPoint size = g.ZoomedSize();
  if (size.x <= g.client.x && size.y <= g.client.y) return;
  const ZPoint w = g.ImageToScreen(corner);
  const ZPoint origin = g.Origin();
  int dx = 0, dy = 0;
  if (w.x < 0 || w.x >= g.client.x) dx = (w.x + origin.x - g.client.x / 2) - origin.x;
  if (w.y < 0 || w.y >= g.client.y) dy = (w.y + origin.y - g.client.y / 2) - origin.y;
  if (dx || dy) ScrollBy(dx, dy);
}

void CCropView::keyPressEvent(QKeyEvent* event) {
  int dx = 0, dy = 0;
  switch (event->key()) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Down: dy = 1; break;
    // An ignored key travels on to the dialog, whose keyPressEvent opens the help on F1.
    default: event->ignore(); return;
  }
  const bool resize = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
  const PixelBox old = m_crop.Rect();
  ZPoint corner;
  if (!HasPixels() || !m_crop.Key(dx, dy, resize, &corner)) {
    event->ignore();
    return;
  }
  RectChanged(old);
  ScrollCornerIntoView(corner);
}
