/*
 * Draws an area of the preview by way of the display queue, which calls TileProc back to prepare
 * the shared scratch buffer and to draw tiles. DrawTile composes the RGB rows of one tile and
 * shows them on the request's painter. The Job ties the two ends together: the callback reads the
 * request through it and leaves a failed show in it for RenderPreviewArea to report.
 */
#include "quillet/preview/preview_render.h"

#include "libs/imaging/display.h"
#include "libs/imaging/display_queue.h"
#include "quillet/image/tile_scratch.h"
#include "quillet/preview/preview_compose.h"
#include "quillet/preview/preview_file.h"

namespace preview {

namespace {

constexpr int kTileSize = 128;

struct Job {
  const PreviewRenderRequest* request;
  bool showFailed = false;
};

void Compose(const PreviewRenderRequest& rq, const QRect& r, uint8_t* rgb) {
  switch (rq.layer) {
    case PreviewLayer::FrameOver: ComposeFrameOver(*rq.file, rq.frame, *rq.under, r, rgb); break;
    case PreviewLayer::Disposal: ComposeDisposal(*rq.file, rq.frame, r, rgb); break;
    case PreviewLayer::Still: ComposeStill(*rq.file, rq.frame, r, rgb); break;
  }
}

int DrawTile(Job& job, const PixelBox& tile) {
  const PreviewRenderRequest& rq = *job.request;
  const CGifHdr& header = *rq.file->Header();
  // A tile can reach past the logical screen: one at left 256 on a screen 300 wide leaves 44
  // pixels, so its rows are 132 bytes.
  const QRect r =
      QRect(tile.left, tile.top, tile.Width(), tile.Height()).intersected(QRect(0, 0, header.Width(), header.Height()));
  if (r.isEmpty()) return 1;
  uint8_t* rgb = image::TileScratchData();
  if (!rgb || image::TileScratchSize() < size_t(r.width()) * size_t(r.height()) * 3) return 0;
  Compose(rq, r, rgb);
  const QRect device = r.translated(rq.offset);
  const int flag = rq.dither ? 1 : 0;
  HDISP32 show = 0;
  // QRect's right() and bottom() name the last pixel inside; adding 1 gives left + width and top +
  // height.
  const bool ok = disp32ShowInit(&show, rq.dc, 24, device.left(), device.top(), device.right() + 1, device.bottom() + 1,
                                 nullptr, flag, flag) &&
                  disp32ShowData(show, rgb, 0, 0, r.height(), r.width() * 3);
  if (show) disp32ShowEnd(show);
  if (ok) return 1;
  job.showFailed = true;
  d32DeleteQueue(rq.window);
  return 0;
}

int TileProc(int code, int, const PixelBox* tile, void* user) {
  auto& job = *static_cast<Job*>(user);
  if (code == kD32Prepare) return image::PrepareTileScratch(size_t(tile->Width()) * size_t(tile->Height()) * 3) ? 1 : 0;
  if (code == kD32Draw) return DrawTile(job, *tile);
  return 1;
}

}  // namespace

RenderResult RenderPreviewArea(const PreviewRenderRequest& request) {
  Job job{&request};
  const QRect& a = request.area;
  const PixelBox area{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()};
  const D32REQUEST queued{1, &TileProc, &job, kTileSize, kTileSize};
  // Tested before queueing, because TileProc uses these pointers without looking at them again.
  if (!request.file || !request.file->Header() || !request.dc ||
      (request.layer == PreviewLayer::FrameOver && !request.under) ||
      !d32AddQueue(request.window, &area, 0, 0, 1, 0, &queued))
    return RenderResult::Refused;
  // The callback holds a pointer to the local job, and showFailed is read next, so the tiles must
  // be drawn by the time this returns.
  d32IsInQueue(request.window, 1);
  return job.showFailed ? RenderResult::ShowFailed : RenderResult::Done;
}

}  // namespace preview
