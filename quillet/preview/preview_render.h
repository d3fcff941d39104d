#pragma once
// Rendering a part of the preview through the display queue: the area is cut into
// 128 × 128 tiles, each composed in the program's shared tile buffer and shown into the
// paint device (a view's painter or an off-screen picture).
#include <QPoint>
#include <QRect>

class CPreviewFile;
class QImage;
class QPainter;

namespace preview {

enum class PreviewLayer {
  FrameOver,  // the frame over the picture `under` (with its transparency)
  Disposal,   // the previous frame's area after its disposal (ComposeDisposal)
  Still,      // background and the frame alone (ComposeStill)
};

struct PreviewRenderRequest {
  const void* window = nullptr;  // names the requester in the queue
  const CPreviewFile* file = nullptr;
  PreviewLayer layer = PreviewLayer::Still;
  int frame = 0;
  QRect area;  // logical-screen pixels
  QPainter* dc = nullptr;
  QPoint offset;                  // device position of logical-screen point (0, 0)
  bool dither = false;            // the display's dither flags (palette devices, inactive window)
  const QImage* under = nullptr;  // FrameOver: what is shown now, RGB888 in screen pixels
};

enum class RenderResult { Done, Refused, ShowFailed };

// Refused: the queue did not take the area (nothing drawn). ShowFailed: a tile could not be
// shown; the rest of the area was dropped.
RenderResult RenderPreviewArea(const PreviewRenderRequest& request);

}  // namespace preview
