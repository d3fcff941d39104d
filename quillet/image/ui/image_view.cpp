#include "quillet/image/ui/image_view.h"

#include "libs/dialogs/ui/dialog_base.h"
#include "libs/imaging/cpalette.h"
#include "libs/imaging/display.h"
#include "libs/imaging/row_scaling.h"
#include "libs/platform/system.h"
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/tile_scratch.h"
#include "quillet/image/ui/picture_area.h"
#include "quillet/resources/quillet_ids.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <cstring>

using namespace image;

using namespace quillet;

namespace {

QRect ToQRect(const PixelBox& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
PixelBox ToZRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

}  // namespace

CImageView::CImageView(QWidget* parent) : QAbstractScrollArea(parent) { SetUpPictureArea(*this, IDC_IMAGE); }

CImageView::~CImageView() { imaging::DropQueuedTiles(*this); }

// Pixels and palette are kept as pointers, not copied: the caller has to keep them alive until the
// next SetImage. Null pixels leave the view empty, and the zoom commands and painting then do
// nothing.
void CImageView::SetImage(int layout, int is24Bit, uint8_t* pixels, int width, int height,
                          const platform::CPalette* palette) {
  m_layout = layout;
  m_is24Bit = is24Bit;
  m_pixels = pixels;
  m_width = width;
  m_height = height;
  m_palette = palette;
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  LayoutScrollBars();
  viewport()->update();
}

void CImageView::SetDocument(CAGDoc* doc) {
  // Setting the same document again keeps the frame and the pixels; only a change clears them.
  if (doc == m_doc) return;
  m_doc = doc;
  m_frameNode = nullptr;
  SetImage(m_layout, 0, nullptr, 0, 0, nullptr);
}

// The document's screen wins over the pixel array, so a frame smaller than the screen does not
// shrink the picture. A document without a header, or no document and no pixels, gives 1 × 1
// rather than an empty size.
ZPoint CImageView::PictureSize() const {
  if (m_doc && m_doc->GetHeader()) return {m_doc->GetHeader()->Width(), m_doc->GetHeader()->Height()};
  if (!m_doc && m_pixels) return {m_width, m_height};
  return {1, 1};
}

ViewGeometry CImageView::Geometry() const {
  ViewGeometry g;
  g.zoom = m_zoom;
  g.layout = m_layout;
  g.picture = PictureSize();
  g.client = {viewport()->width(), viewport()->height()};
  g.scroll = m_scroll;
  return g;
}

PixelBox CImageView::FrameRect() const {
  if (m_frameNode) return ToZRect(m_frameNode->GetFrameRect());
  return m_pixels ? PixelBox{0, 0, m_width, m_height} : PixelBox{};
}

PixelBox CImageView::GetFrameWindowRect() const { return ImageToScreen(FrameRect()); }

void CImageView::ZoomIn() {
  if (!m_pixels) return;
  const int next = ZoomInStep(m_zoom);
  if (next == 0) platform::MessageBeep(0xFFFFFFFF);
  else SetZoom(next);
}

void CImageView::ZoomOut() {
  if (!m_pixels) return;
  const ZPoint picture = PictureSize();
  const int next = ZoomOutStep(m_zoom, picture.x, picture.y);
  if (next == 0) platform::MessageBeep(0xFFFFFFFF);
  else SetZoom(next);
}

void CImageView::ActualSize() {
  if (!m_pixels) return;
  if (m_zoom == 1) platform::MessageBeep(0xFFFFFFFF);
  else SetZoom(1);
}

void CImageView::SetZoom(int zoom) {
  m_zoom = zoom;
  LayoutScrollBars();
  viewport()->update();
}

// Setting a bar's value calls scrollContentsBy. The flag makes that call return at once, so the
// view's own moves neither scroll the viewport a second time nor notify the parent.
void CImageView::SetBarsQuietly(ZPoint position) {
  m_quietBars = true;
  horizontalScrollBar()->setValue(position.x);
  verticalScrollBar()->setValue(position.y);
  m_quietBars = false;
}

// Which bars the zoomed picture needs, their pages and the positions kept within range.
void CImageView::LayoutScrollBars() {
  if (m_inLayout) return;
  m_inLayout = true;
  m_laidOutSize = size();
  const ZPoint size = Geometry().ZoomedSize();
  const int barW = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
  const int barH = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, horizontalScrollBar());
  // The client size with the room of the bars shown now given back: the area inside the
  // client edge. Taken from the outer size, since the viewport of a window not shown yet
  // still has its old size.
  const QSize full = contentsRect().size();
  const ScrollBarLayout bars =
      ::LayoutScrollBars(size, {full.width(), full.height()}, {barW, barH}, Geometry().Origin());
  const bool needH = bars.horizontal, needV = bars.vertical;
  const ZPoint pos = bars.position;
  const int pageW = bars.page.x, pageH = bars.page.y;

  m_quietBars = true;
  setHorizontalScrollBarPolicy(needH ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(needV ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  horizontalScrollBar()->setRange(0, needH ? std::max(size.x - pageW, 0) : 0);
  horizontalScrollBar()->setPageStep(std::max(pageW, 1));
  verticalScrollBar()->setRange(0, needV ? std::max(size.y - pageH, 0) : 0);
  verticalScrollBar()->setPageStep(std::max(pageH, 1));
  m_quietBars = false;
  m_scroll = pos;
  SetBarsQuietly(pos);
  m_inLayout = false;
  viewport()->update();
}

bool CImageView::ScrollBy(int dx, int dy) {
  ZPoint pos = m_scroll;
  QScrollBar* h = horizontalScrollBar();
  QScrollBar* v = verticalScrollBar();
  // An axis without a bar ignores its delta. At the end of its range a bar clamps to the old
  // position, so a caller repeating the step can tell from false that nothing moves any more.
  if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) pos.x = std::clamp(pos.x + dx, 0, h->maximum());
  if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) pos.y = std::clamp(pos.y + dy, 0, v->maximum());
  if (pos == m_scroll) return false;
  const ZPoint old = m_scroll;
  m_scroll = pos;
  SetBarsQuietly(pos);
  // The contents move against the position: going from 10 to 14 shifts the pixels by -4, and Qt
  // repaints just the strip uncovered. m_scroll has to be updated first, since that paint maps
  // through it.
  viewport()->scroll(old.x - pos.x, old.y - pos.y);
  return true;
}

void CImageView::scrollContentsBy(int, int) {
  if (m_quietBars || !m_pixels) return;
  // The user moved a bar: the bar already holds the new position.
  const ZPoint target{horizontalScrollBar()->value(), verticalScrollBar()->value()};
  const ZPoint old = m_scroll;
  if (target == old) return;
  m_scroll = target;
  viewport()->scroll(old.x - target.x, old.y - target.y);
  dialogs::NotifyParent(this, QN_IMAGE_SCROLLED);
}

bool CImageView::event(QEvent* event) {
  const bool result = QAbstractScrollArea::event(event);
  // The bars' pages follow the window's size (the dialog's resize rules move this control).
  // The scroll area hands only its viewport's resizes to resizeEvent, and those come from
  // the middle of its own placing of the bars, which would undo a layout made there: the
  // window's own resize is taken here, once the scroll area has finished with it.
  if (event->type() == QEvent::Resize && m_pixels && !m_inLayout && size() != m_laidOutSize) LayoutScrollBars();
  return result;
}

void CImageView::PaintBackground(QPainter& painter, const QRegion& damaged, const PixelBox& image) {
  const PixelBox client{0, 0, viewport()->width(), viewport()->height()};
  const PixelBox hole = image == client ? image.Inflated(-1) : image;
  const QRegion outside = (QRegion(ToQRect(client)) - QRegion(ToQRect(hole))) & damaged;
  for (const QRect& r : outside) painter.fillRect(r, palette().color(QPalette::Button));
  PaintPictureFrame(painter, image);
}

void CImageView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  // Nothing to show (no document, or a file without frames): the window's own background,
  // the dialog's face colour. The viewport paints opaquely, so an empty paint would leave
  // whatever the screen held there (black on most platforms).
  if (!m_pixels) {
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    return;
  }
  const ViewGeometry g = Geometry();
  const PixelBox image = g.ImageRect();
  PaintBackground(painter, event->region(), image);
  const PixelBox area = ToZRect(event->rect()).Intersected(image);
  if (!area.IsEmpty()) {
    const PixelBox imageArea = g.ScreenToImage(area);
    painter.save();
    painter.setClipRect(ToQRect(image), Qt::IntersectClip);
    m_painter = &painter;
    if (imaging::QueueTiles(*this, imageArea)) {
      imaging::RunQueuedTiles(*this);
    } else {
      painter.fillRect(ToQRect(area), QColor(0xC0, 0xC0, 0xC0));
      painter.setPen(Qt::black);
      painter.drawText(ToQRect(area), Qt::AlignCenter | Qt::TextSingleLine,
                       base::LoadMessageText(IDS_INSUFFICIENT_MEMORY));
    }
    m_painter = nullptr;
    painter.restore();
  }
  PaintOverlay(painter);
}

bool CImageView::PrepareTile(const PixelBox& tile) {
  // Sized from the scaled tile or its window rectangle, whichever is larger (a reduced tile's
  // window rectangle covers the partial block).
  const ZPoint out = ZoomedSize(tile.Width(), tile.Height(), m_zoom);
  const PixelBox window = ImageToScreen(tile);
  const size_t outBytes = size_t(std::max(out.x, window.Width())) * size_t(std::max(out.y, window.Height())) * 3;
  const size_t need = outBytes + size_t(tile.Width()) * size_t(tile.Height()) * 3;
  return PrepareTileScratch(need);
}

// Background and the current frame (transparency not shown), or the bare pixel array.
void CImageView::RenderSource(const PixelBox& tile, uint8_t* rgb) const {
  const QRect rect = ToQRect(tile);
  const CGifHdr* header = m_doc ? m_doc->GetHeader() : nullptr;
  if (header && header->GetPalette()) {
    // The frame is drawn opaque: under it the background would only be overwritten.
    const bool covered = m_frameNode && m_frameNode->GetFrameRect().contains(rect);
    if (!covered) header->FillBackground(rect, rgb);
    if (m_frameNode) m_frameNode->DrawOpaqueToRgb(header->GetPalette()->entries, rect, rgb, false);
    return;
  }
  platform::PALETTEENTRY colors[256] = {};
  if (m_palette) m_palette->GetPaletteEntries(0, 256, colors);
  for (int y = tile.top; y < tile.bottom; ++y) {
    const uint8_t* row = m_pixels + size_t(y) * size_t(m_width);
    uint8_t* out = rgb + size_t(y - tile.top) * size_t(tile.Width()) * 3;
    for (int x = tile.left; x < tile.right; ++x, out += 3) {
      const platform::PALETTEENTRY& c = colors[row[x]];
      out[0] = c.peRed;
      out[1] = c.peGreen;
      out[2] = c.peBlue;
    }
  }
}

bool CImageView::DrawTile(const PixelBox& tileIn) {
  const ZPoint picture = PictureSize();
  PixelBox tile = tileIn.Intersected({0, 0, picture.x, picture.y});
  if (!m_doc) tile = tile.Intersected({0, 0, m_width, m_height});
  if (tile.IsEmpty()) return true;
  if (m_zoom <= -2) {  // reduced: bands start on multiples of the factor
    const int n = -m_zoom;
    if (tile.left % n) tile.left += n - tile.left % n;
    if (tile.top % n) tile.top += n - tile.top % n;
    if (tile.IsEmpty()) return true;
  }
  const PixelBox window = ImageToScreen(tile);
  if (window.IsEmpty()) return true;
  const int tw = tile.Width(), th = tile.Height();
  const ZPoint out = ZoomedSize(tw, th, m_zoom);
  uint8_t* output = TileScratchData();
  const size_t outBytes = size_t(out.x) * size_t(out.y) * 3;
  if (!output || TileScratchSize() < outBytes + size_t(tw) * size_t(th) * 3) return false;
  uint8_t* source = output + outBytes;
  RenderSource(tile, source);

  const size_t srcRow = size_t(tw) * 3, outRow = size_t(out.x) * 3;
  if (m_zoom >= 2) {
    for (int y = 0; y < th; ++y) {
      uint8_t* first = output + size_t(y) * size_t(m_zoom) * outRow;
      mem32Enlarge(first, source + size_t(y) * srcRow, tw, m_zoom, 3, 0);
      for (int k = 1; k < m_zoom; ++k) std::memcpy(first + size_t(k) * outRow, first, outRow);
    }
  } else if (m_zoom <= -2) {
    const int n = -m_zoom;
    for (int band = 0; band * n < th; ++band)
      mem32Reduce(output + size_t(band) * outRow, source + size_t(band) * size_t(n) * srcRow, tw, n, 3,
                  std::min(n, th - band * n));
  } else {
    std::memcpy(output, source, srcRow * size_t(th));
  }

  DISP32DEVINFO info;
  disp32GetDevInfo(&info);
  const int flag = (info.displayClass < 4 || !m_active);
  HDISP32 show = 0;
  if (!disp32ShowInit(&show, m_painter, 24, window.left, window.top, window.right, window.bottom, nullptr, flag,
                      flag) ||
      !disp32ShowData(show, output, 0, 0, window.Height(), int(outRow))) {
    if (show) disp32ShowEnd(show);
    imaging::DropQueuedTiles(*this);
    return false;
  }
  disp32ShowEnd(show);
  return true;
}

void CImageView::DrawOutline() {
  if (!m_outline) return;
  const PixelBox frame = FrameRect();
  if (frame.IsEmpty()) return;
  const PixelBox r = ImageToScreen(frame);
  QPen pen(Qt::black, 0, Qt::DotLine);
  m_painter->setPen(pen);
  const QPoint corners[] = {
      {r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}, {r.left, r.top}};
  m_painter->drawPolyline(corners, 5);
}
