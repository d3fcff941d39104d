/*
 * Paints the logical screen in a scrolling viewport and turns keys into dialog commands. Geometry
 * combines the picture size, the viewport and m_scroll, and its origin serves painting and
 * refreshing alike: view position plus origin is the image position. While stopped, each paint
 * renders the dialog's current frame from the file. During a play, ShowPlayFrame brings a
 * CPreviewScreen up to date and repaints the changed part, which paintEvent copies from it, until
 * EndPlay drops it.
 */
#include "quillet/preview/ui/preview_view.h"

#include "libs/dialogs/ui/dialog_base.h"
#include "libs/platform/win_types.h"
#include "quillet/base/messages.h"
#include "quillet/preview/preview_file.h"
#include "quillet/preview/preview_render.h"
#include "quillet/preview/preview_screen.h"
#include "quillet/preview/ui/preview_dlg.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include "libs/common/common_strings.h"
#include "quillet/image/ui/picture_area.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace {

QRect ToQRect(const PixelBox& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
// PixelBox edges are exclusive, so they are built from position plus size: x 10 and width 5 give
// 15, where QRect::right() would say 14.
PixelBox ToZRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

}  // namespace

CPreviewView::CPreviewView(QWidget* parent) : QAbstractScrollArea(parent) {
  image::SetUpPictureArea(*this, IDC_PREVIEW_VIEW);
  setFocusPolicy(Qt::StrongFocus);
}

CPreviewView::~CPreviewView() = default;

void CPreviewView::Attach(CPreviewDlg* dialog, const CPreviewFile* file) {
  m_dialog = dialog;
  m_file = file;
  LayoutBars();
}

image::ViewGeometry CPreviewView::Geometry() const {
  image::ViewGeometry g;
  if (m_file && m_file->Header()) g.picture = {m_file->Header()->Width(), m_file->Header()->Height()};
  g.client = {viewport()->width(), viewport()->height()};
  g.scroll = m_scroll;
  return g;
}

void CPreviewView::LayoutBars() {
  // event() compares against this, so a Resize that leaves the view's size as it was does not lay
  // out the bars again.
  m_laidOutSize = size();
  const int barW = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
  const int barH = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, horizontalScrollBar());
  const QSize full = contentsRect().size();
  const image::ViewGeometry g = Geometry();
  const image::ScrollBarLayout bars =
      image::LayoutScrollBars(g.picture, {full.width(), full.height()}, {barW, barH}, m_scroll);
  m_scroll = bars.position;
  setHorizontalScrollBarPolicy(bars.horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(bars.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // Without the blockers, setting range and value would call scrollContentsBy while the bars are
  // half set up, and it would overwrite the m_scroll just worked out.
  const QSignalBlocker hb(horizontalScrollBar()), vb(verticalScrollBar());
  // A picture 500 wide with a page of 300 scrolls from 0 to 200; one that fits gets the range 0 to
  // 0.
  horizontalScrollBar()->setRange(0, std::max(g.picture.x - bars.page.x, 0));
  horizontalScrollBar()->setPageStep(std::max(bars.page.x, 1));
  verticalScrollBar()->setRange(0, std::max(g.picture.y - bars.page.y, 0));
  verticalScrollBar()->setPageStep(std::max(bars.page.y, 1));
  horizontalScrollBar()->setValue(m_scroll.x);
  verticalScrollBar()->setValue(m_scroll.y);
  viewport()->update();
}

bool CPreviewView::event(QEvent* event) {
  const bool result = QAbstractScrollArea::event(event);
  if (event->type() == QEvent::Resize && m_file && size() != m_laidOutSize) LayoutBars();
  return result;
}

void CPreviewView::scrollContentsBy(int, int) {
  // The new position is read from the bars and not added up from the deltas, so m_scroll cannot
  // drift from them.
  const ZPoint target{horizontalScrollBar()->value(), verticalScrollBar()->value()};
  if (target == m_scroll) return;
  const ZPoint old = m_scroll;
  m_scroll = target;
  // The pixels move against the bar: from 10 to 30 they shift by -20.
  viewport()->scroll(old.x - target.x, old.y - target.y);
  viewport()->repaint();  // updated at once, as the bar moves
}

void CPreviewView::keyPressEvent(QKeyEvent* event) {
  if (!m_active || !m_dialog) return QAbstractScrollArea::keyPressEvent(event);
  int command = 0;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: command = win::IDOK; break;
    case Qt::Key_Escape: command = win::IDCANCEL; break;
    case Qt::Key_End: command = ID_PREVIEW_LAST; break;
    case Qt::Key_Home: command = ID_PREVIEW_FIRST; break;
    case Qt::Key_Left:
    case Qt::Key_Up: command = ID_PREVIEW_PREVIOUS; break;
    case Qt::Key_Right:
    case Qt::Key_Down: command = ID_PREVIEW_NEXT; break;
    default: return QAbstractScrollArea::keyPressEvent(event);
  }
  event->accept();
  // While playing only Enter and Esc act (they stop the play); the other keys do nothing.
  if (m_dialog->IsPlaying() && command != win::IDOK && command != win::IDCANCEL) return;
  // Sent as a click, because CPreviewDlg::OnCommand ignores other codes for the step commands.
  m_dialog->OnCommand(command, win::BN_CLICKED);
}

bool CPreviewView::ShowPlayFrame(int k) {
  if (!m_file) return false;
  // Made at the first frame of a play and kept through all its passes. A failure left from an
  // earlier play is forgotten here, so each play tries anew.
  if (!m_shown) {
    m_noMemory = false;
    m_shown = std::make_unique<CPreviewScreen>(*m_file);
    if (m_failNextPicture) m_shown->FailPicture();
    m_failNextPicture = false;
  }
  QRect changed;
  if (m_noMemory || !m_shown->Show(k, &changed)) {
    ShowNoMemory();
    return false;
  }
  RefreshArea(changed);
  return true;
}

void CPreviewView::EndPlay() { m_shown.reset(); }

void CPreviewView::RefreshArea(const QRect& screenArea) {
  const ZPoint origin = Geometry().Origin();
  // From image to view the origin is subtracted: with origin.x 25, column 25 lands at 0; with -40,
  // column 0 lands at 40. Parts scrolled out of sight are cut off.
  const QRect area = screenArea.translated(-origin.x, -origin.y).intersected(ToQRect(ImageRect()));
  // Painted at once and not merely scheduled, since the dialog reads the clock right after
  // ShowPlayFrame as the time the frame was up.
  if (!area.isEmpty()) viewport()->repaint(area);
}

void CPreviewView::ShowNoMemory() {
  m_noMemory = true;
  viewport()->repaint();
}

void CPreviewView::PaintNoMemory(QPainter& painter, const QRect& area) {
  painter.fillRect(area, QColor(0xC0, 0xC0, 0xC0));
  painter.setPen(Qt::black);
  painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, base::LoadMessageText(IDS_INSUFFICIENT_MEMORY));
}

void CPreviewView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  const bool playing = m_dialog && m_dialog->IsPlaying();
  // The grey area needs the playing flag too, so the still frame comes back once the dialog has
  // cleared that flag.
  if (playing && m_noMemory) {
    PaintNoMemory(painter, event->rect());
    return;
  }
  if (!m_file || !m_file->Header()) {
    painter.fillRect(event->rect(), palette().color(QPalette::Button));
    return;
  }
  const PixelBox image = ImageRect();
  const QRegion outside = QRegion(viewport()->rect()) - QRegion(ToQRect(image));
  for (const QRect& r : outside & event->region()) painter.fillRect(r, palette().color(QPalette::Button));
  image::PaintPictureFrame(painter, image);

  const PixelBox area = ToZRect(event->rect()).Intersected(image);
  if (area.IsEmpty()) return;
  // Before the first frame of a play is up there is no picture to copy; the still frame is painted
  // then, without its outline.
  if (playing && m_shown && !m_shown->Image().isNull()) {
    const ZPoint origin = Geometry().Origin();
    const QRect target = ToQRect(area);
    painter.drawImage(target, m_shown->Image(), target.translated(origin.x, origin.y));
    return;
  }
  PaintStill(painter, area);
  if (!playing) PaintOutline(painter);
}

void CPreviewView::PaintStill(QPainter& painter, const PixelBox& area) {
  const image::ViewGeometry g = Geometry();
  const ZPoint origin = g.Origin();
  preview::PreviewRenderRequest rq;
  rq.window = this;
  rq.file = m_file;
  rq.layer = preview::PreviewLayer::Still;
  rq.frame = m_dialog ? m_dialog->CurrentFrame() : 0;
  rq.area = ToQRect(g.ScreenToImage(area));
  rq.dc = &painter;
  // The offset is where image point (0, 0) falls in the viewport, hence the negated origin.
  rq.offset = QPoint(-origin.x, -origin.y);
  rq.dither = !m_active;
  // Only a refusal turns the area grey; after ShowFailed the tiles already drawn stay.
  if (preview::RenderPreviewArea(rq) != preview::RenderResult::Refused) {
    m_reported = false;
    return;
  }
  PaintNoMemory(painter, ToQRect(area));
  if (m_reported) return;
  // Set before the box opens, because the box can itself cause repaints, and each refused one
  // would queue another. With the view as its context, the timer call is dropped if the view is
  // destroyed first.
  m_reported = true;
  // Told after the paint: a box cannot open inside a paint handler.
  QTimer::singleShot(0, this, [this] { base::ReportError(window(), {.secondId = common::kStrOutOfMemory}); });
}

void CPreviewView::PaintOutline(QPainter& painter) {
  if (!m_dialog || m_dialog->CurrentFrame() >= m_file->FrameCount()) return;
  const ZPoint origin = Geometry().Origin();
  const QRect f = m_file->Frame(m_dialog->CurrentFrame()).GetFrameRect().translated(-origin.x, -origin.y);
  // Right and bottom one in, then one pixel out on every side; the two-pixel border lies
  // inside that rectangle. White, then the half-tone dots inverted over it: black and white.
  const QRect outer = f.adjusted(-1, -1, 0, 0);
  // A 20 × 20 frame at (10, 10) has an outer rectangle from 9 to 29, 21 high: rows 9 and 10 on
  // top, 28 and 29 below, and 17 between for the sides, so no corner is drawn twice. Frames less
  // than 3 high would give a negative side without the max.
  const int side = std::max(outer.height() - 4, 0);
  const QRect strips[] = {{outer.left(), outer.top(), outer.width(), 2},
                          {outer.left(), outer.bottom() - 1, outer.width(), 2},
                          {outer.left(), outer.top() + 2, 2, side},
                          {outer.right() - 1, outer.top() + 2, 2, side}};
  painter.save();
  // For a frame at the picture's left or top edge the outline starts one pixel outside the
  // picture; the clip keeps it off the surround.
  painter.setClipRect(ToQRect(ImageRect()));
  for (const QRect& s : strips) {
    painter.fillRect(s, Qt::white);
    painter.fillRect(s, QBrush(Qt::black, Qt::Dense4Pattern));
  }
  painter.restore();
}
