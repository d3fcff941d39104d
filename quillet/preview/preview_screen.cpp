/*
 * Keeps an off-screen picture of the play by rendering into it. Show(0) makes the picture if there
 * is none and covers all of it; later frames build on what it holds, so they must follow in order.
 */
#include "quillet/preview/preview_screen.h"

#include "quillet/preview/preview_file.h"
#include "quillet/preview/preview_render.h"

#include <QPainter>

bool CPreviewScreen::Render(int layer, int k, const QRect& area) {
  // Nothing to draw counts as success; otherwise a frame without a disposal would end the play.
  if (area.isEmpty()) return true;
  QPainter painter(&m_image);
  preview::PreviewRenderRequest rq;
  rq.window = this;
  rq.file = &m_file;
  rq.layer = preview::PreviewLayer(layer);
  rq.frame = k;
  rq.area = area;
  rq.dc = &painter;
  rq.under = &m_image;
  return preview::RenderPreviewArea(rq) == preview::RenderResult::Done;
}

bool CPreviewScreen::StartPass() {
  const CGifHdr* header = m_file.Header();
  if (!header) return false;
  if (m_image.isNull()) {
    if (m_failPicture) return false;
    m_image = QImage(header->Width(), header->Height(), QImage::Format_RGB888);
    if (m_image.isNull()) return false;
  }
  return Render(int(preview::PreviewLayer::Still), 0, m_image.rect());
}

bool CPreviewScreen::Show(int k, QRect* changed) {
  if (k == 0) {
    *changed = m_image.rect();
    // In the first pass the picture is still null before this call, so *changed is set again once
    // it exists.
    const bool ok = StartPass();
    *changed = m_image.rect();
    return ok;
  }
  const QRect screen = m_image.rect();
  const CGifNode& previous = m_file.Frame(k - 1);
  QRect disposed;
  if (previous.GetDisposal() == 2 || previous.GetDisposal() == 3) disposed = previous.GetFrameRect() & screen;
  // Uniting two QRects gives their bounding box: 10 × 10 areas at (0, 0) and (50, 0) report 60 ×
  // 10 as changed.
  const QRect drawn = m_file.Frame(k).GetFrameRect() & screen;
  *changed = disposed | drawn;
  return Render(int(preview::PreviewLayer::Disposal), k, disposed) &&
         Render(int(preview::PreviewLayer::FrameOver), k, drawn);
}
