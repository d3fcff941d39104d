#include "quillet/image/ui/image_edit_wnd.h"

#include "quillet/base/messages.h"

#include "libs/dialogs/ui/dialog_base.h"
#include "quillet/base/helpers.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/tool_line.h"
#include "quillet/image/ui/tool_cursors.h"
#include "quillet/resources/quillet_ids.h"

#include <QMouseEvent>
#include <QPainter>
#include <climits>

using namespace image;

using namespace quillet;

namespace {

QRect ToQRect(const PixelBox& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

constexpr int kAutoScrollMs = 20;  // pause between auto-scroll steps while the pointer is out

int CursorFor(int tool) {
  switch (tool) {
    case ID_TOOL_PICK: return IDCUR_PICK;
    case ID_TOOL_ERASER: return IDCUR_ERASER;
    case ID_TOOL_PEN: return IDCUR_PEN;
    case ID_TOOL_SELECT_FILL: return IDCUR_SELECT_FILL;
    case ID_TOOL_FILL: return IDCUR_FILL;
    default: return 0;
  }
}

}  // namespace

CImageEditWnd::CImageEditWnd(QWidget* parent) : CImageView(parent), m_undo(nullptr, this), m_tools(this, &m_undo) {
  viewport()->setMouseTracking(true);  // the cursor follows the tool over the frame
  m_autoScroll.setInterval(kAutoScrollMs);
  connect(&m_autoScroll, &QTimer::timeout, this, &CImageEditWnd::AutoScrollStep);
}

CImageEditWnd::~CImageEditWnd() = default;

void CImageEditWnd::SetUndoHost(IUndoFrameHost* host) {
  m_host = host;
  m_undo.SetHost(host);
}

bool CImageEditWnd::LoadFrame(int layout, uint8_t* pixels, int width, int height, const platform::CPalette* palette,
                              bool resetUndo) {
  StopAutoScroll();
  if (resetUndo && !m_undo.ResetUndo()) return false;
  if (!m_tools.SetFrame(pixels, width, height)) return false;
  m_tools.SetPalette(palette);
  SetImage(layout, 0, pixels, width, height, palette);
  return true;
}

bool CImageEditWnd::LoadFrame(int layout, CGifNode* node, const platform::CPalette* palette, bool resetUndo) {
  int width = 0, height = 0;
  if (node) node->GetSize(width, height);
  SetFrameNode(node);
  return LoadFrame(layout, node ? node->GetPixels() : nullptr, width, height, palette, resetUndo);
}

void CImageEditWnd::SetDocument(CAGDoc* doc) {
  if (doc == Document()) return;
  CancelDrag();
  m_tools.SetFrame(nullptr, 0, 0);  // the old document's frame is gone with it
  CImageView::SetDocument(doc);
}

void CImageEditWnd::SetTool(int toolId) {
  if (m_tools.IsDragging()) CancelDrag();
  m_tools.SetTool(toolId);
}

void CImageEditWnd::CancelDrag() {
  StopAutoScroll();
  m_tools.CancelDrag();
}

int CImageEditWnd::RemapToPalette(int newCount, platform::CPalette& newPalette, int oldCount,
                                  const platform::CPalette& oldPalette, bool remap) {
  if (!m_pixels) return 0;
  const int result = RemapPixels(m_pixels, m_width * m_height, newCount, newPalette, oldCount, oldPalette, remap);
  if (result) viewport()->update();
  return result;
}

bool CImageEditWnd::ResetUndo() { return m_undo.ResetUndo(); }

void CImageEditWnd::NotifyUndoChanged() { Notify(QN_UNDO_CHANGED); }

bool CImageEditWnd::RecordStep(std::unique_ptr<CGifNode> replacedNode) {
  if (!m_undo.RecordStep(std::move(replacedNode))) return false;
  Notify(QN_UNDO_CHANGED);
  return true;
}

bool CImageEditWnd::RecordStep(std::unique_ptr<document::FrameEdit> frameEdit) {
  if (!m_undo.RecordStep(std::move(frameEdit))) return false;
  Notify(QN_UNDO_CHANGED);
  return true;
}

bool CImageEditWnd::Undo() {
  const base::Outcome undone = m_undo.Undo();
  base::ShowMessages(this, undone);
  return undone.ok;
}

bool CImageEditWnd::Redo() {
  const base::Outcome redone = m_undo.Redo();
  base::ShowMessages(this, redone);
  return redone.ok;
}

void CImageEditWnd::ShowFailure(const base::Failure& failure) { base::ShowFailure(this, failure); }

ZPoint CImageEditWnd::FramePoint(QPoint windowPoint) const {
  const ZPoint image = ScreenToImage(ZPoint{windowPoint.x(), windowPoint.y()});
  const PixelBox frame = FrameRect();
  return {image.x - frame.left, image.y - frame.top};
}

void CImageEditWnd::RedrawFrameRect(const PixelBox& frameRect) {
  const PixelBox frame = FrameRect();
  viewport()->update(ToQRect(ImageToScreen(frameRect.Offset(frame.left, frame.top))));
}

void CImageEditWnd::RedrawAll() { viewport()->update(); }

void CImageEditWnd::Notify(int code) { dialogs::NotifyParent(this, code); }

void CImageEditWnd::MarkModified() {
  if (Document()) Document()->SetModifiedFlag(true);
  else if (m_host) m_host->MarkModified();
}

void CImageEditWnd::paintEvent(QPaintEvent* event) {
  SetOutline(true);  // the dotted frame outline always shows in the edit window
  CImageView::paintEvent(event);
}

PixelBox CImageEditWnd::BandWindowRect() const {
  const PixelBox band = m_tools.BandRect();
  if (band.IsEmpty()) return {};
  const PixelBox frame = FrameRect();
  return ImageToScreen(band.Offset(frame.left, frame.top));
}

void CImageEditWnd::PaintOverlay(QPainter& painter) {
  m_bandShown = BandWindowRect();
  if (m_bandShown.IsEmpty()) return;
  // A one-pixel frame that inverts what lies under it, like a rubber band should.
  painter.save();
  painter.setClipRect(ToQRect(GetImageRect()));
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  painter.setPen(QPen(Qt::white, 0, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  const PixelBox& r = m_bandShown;
  painter.drawRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
  painter.restore();
}

void CImageEditWnd::BandChanged() {
  // Only the band's outline is repainted, old and new.
  QRegion damaged;
  for (const PixelBox& r : {m_bandShown, BandWindowRect()}) {
    if (r.IsEmpty()) continue;
    const QRect q = ToQRect(r).adjusted(-1, -1, 1, 1);
    damaged += QRegion(q) - QRegion(q.adjusted(3, 3, -3, -3));
  }
  viewport()->update(damaged);
}

void CImageEditWnd::UpdateCursor(QPoint p) {
  const ZPoint z{p.x(), p.y()};
  const int id = CursorFor(m_tools.Tool());
  if (HasPixels() && id && GetImageRect().Contains(z) && GetFrameWindowRect().Contains(z))
    viewport()->setCursor(ToolCursor(id));
  else viewport()->unsetCursor();
}

void CImageEditWnd::mousePressEvent(QMouseEvent* event) {
  if (!HasPixels()) return;
  const Qt::MouseButton b = event->button();
  if (b != Qt::LeftButton && b != Qt::RightButton) return;
  const MouseButton button = b == Qt::LeftButton ? MouseButton::Left : MouseButton::Right;
  if (m_tools.IsDragging()) {  // the other button: cancel (ignored while picking)
    m_tools.Press(button, {});
    if (!m_tools.IsDragging()) StopAutoScroll();
    return;
  }
  const QPoint p = event->position().toPoint();
  const ZPoint z{p.x(), p.y()};
  const PixelBox frameWindow = GetFrameWindowRect();
  if (!GetImageRect().Contains(z) || !frameWindow.Contains(z)) return;
  // On the frame's window rectangle; a reduced view can still land past the last pixel.
  ZPoint fp = FramePoint(p);
  fp = {std::clamp(fp.x, 0, m_width - 1), std::clamp(fp.y, 0, m_height - 1)};
  // The fill reaches as far as the stored similarity (the dialog's box) says at this moment,
  // also when nobody has typed into the box since the start.
  if (m_tools.Tool() == ID_TOOL_FILL) m_tools.SetSimilarity(base::Settings().Similarity());
  if (m_tools.Press(button, fp)) m_lastPointer = p;
}

void CImageEditWnd::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  UpdateCursor(p);
  if (!m_tools.IsDragging()) return;
  m_lastPointer = p;
  const ZPoint z{p.x(), p.y()};
  const PixelBox visible = DragRect();
  if (visible.Contains(z)) {
    StopAutoScroll();
    m_tools.Move(FramePoint(p));
    return;
  }
  // Outside: the pointer is held on the visible part of the frame (the band may reach its far
  // edge) and auto-scroll carries the tool on; picking reads nothing out here.
  if (m_tools.Tool() != ID_TOOL_PICK) {
    const int edge = m_tools.Tool() == ID_TOOL_SELECT_FILL ? 0 : 1;
    const QPoint held(std::clamp(z.x, visible.left, visible.right - edge),
                      std::clamp(z.y, visible.top, visible.bottom - edge));
    m_tools.Move(FramePoint(held));
  }
  if (!m_autoScroll.isActive()) {
    AutoScrollStep();
    if (m_tools.IsDragging()) m_autoScroll.start();
  }
}

PixelBox CImageEditWnd::VisibleFrameRect() const { return GetFrameWindowRect().Intersected(GetImageRect()); }

// Auto-scroll at the frame's edge runs to the end of the range and may take a small frame out
// of sight: the pointer is then held on the frame's whole window rectangle, so that the tool
// point stays level with it instead of jumping to a corner.
PixelBox CImageEditWnd::DragRect() const {
  const PixelBox visible = VisibleFrameRect();
  return visible.IsEmpty() ? GetFrameWindowRect() : visible;
}

void CImageEditWnd::mouseReleaseEvent(QMouseEvent* event) {
  const Qt::MouseButton b = event->button();
  if (b != Qt::LeftButton && b != Qt::RightButton) return;
  m_tools.Release(b == Qt::LeftButton ? MouseButton::Left : MouseButton::Right);
  if (!m_tools.IsDragging()) StopAutoScroll();
}

// One step of auto-scroll: the tool point moves toward the side where the pointer left the
// frame (4 image pixels, 1 when picking) and the view scrolls by as much.
void CImageEditWnd::AutoScrollStep() {
  const ViewGeometry g = Geometry();
  const ZPoint size = g.ZoomedSize();
  if (!m_tools.IsDragging() || (size.x < g.client.x && size.y < g.client.y)) {
    StopAutoScroll();
    return;
  }
  const PixelBox fw = DragRect();
  const ZPoint p{m_lastPointer.x(), m_lastPointer.y()};
  const int sx = p.x < fw.left ? -1 : (p.x >= fw.right ? 1 : 0);
  const int sy = p.y < fw.top ? -1 : (p.y >= fw.bottom ? 1 : 0);
  if (sx == 0 && sy == 0) {
    StopAutoScroll();
    return;
  }
  const int step = m_tools.Tool() == ID_TOOL_PICK ? 1 : 4;
  const int edge = m_tools.Tool() == ID_TOOL_SELECT_FILL ? 0 : 1;  // the band may reach the far edge
  const ZPoint cur = m_tools.CurrentPoint();
  const ZPoint next{std::clamp(cur.x + sx * step, 0, m_width - edge),
                    std::clamp(cur.y + sy * step, 0, m_height - edge)};
  if (next == cur) {  // on the frame's edge: show the end of the range on that side and stop
    ScrollBy(sx * (INT_MAX / 4), sy * (INT_MAX / 4));
    StopAutoScroll();
    return;
  }
  ScrollBy(base::ScaleByZoom(next.x - cur.x, g.zoom), base::ScaleByZoom(next.y - cur.y, g.zoom));
  m_tools.ScrollTo(next);
}
