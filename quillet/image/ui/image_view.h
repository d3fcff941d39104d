#pragma once
// The zoomable, scrollable picture: the document's logical screen in its background colour
// with the current frame over it. Painting goes through the tiled display queue: the paint
// handler queues the damaged area and the queue calls back per 128 × 128 tile, which is
// rendered into the shared tile buffer, scaled and shown.
#include "libs/imaging/display_queue.h"
#include "libs/imaging/imaging_types.h"
#include "quillet/image/view_geometry.h"

#include <QAbstractScrollArea>

class CAGDoc;
class CGifNode;
class QPainter;
namespace platform {
class CPalette;
}

class CImageView : public QAbstractScrollArea, private imaging::ITileSink {
  Q_OBJECT
 public:
  explicit CImageView(QWidget* parent = nullptr);
  ~CImageView() override;

  // The document gives the logical screen, background and global palette. A different
  // document drops the frame shown, whose pixels belong to the old one.
  virtual void SetDocument(CAGDoc* doc);
  CAGDoc* Document() const { return m_doc; }
  // The frame painted over the screen (the one the main dialog shows). Without a document
  // and frame the view shows its pixel array alone through its palette.
  void SetFrameNode(const CGifNode* node) { m_frameNode = node; }
  const CGifNode* FrameNode() const { return m_frameNode; }
  void SetActive(bool active) { m_active = active; }
  void SetOutline(bool on) { m_outline = on; }

  void SetImage(int layout, int is24Bit, uint8_t* pixels, int width, int height, const platform::CPalette* palette);

  void ZoomIn();
  void ZoomOut();
  void ActualSize();
  int Zoom() const { return m_zoom; }

  image::ViewGeometry Geometry() const;
  ZPoint GetOrigin() const { return Geometry().Origin(); }
  PixelBox GetImageRect() const { return Geometry().ImageRect(); }
  ZPoint ScreenToImage(ZPoint p) const { return Geometry().ScreenToImage(p); }
  ZPoint ImageToScreen(ZPoint p) const { return Geometry().ImageToScreen(p); }
  PixelBox ScreenToImage(const PixelBox& r) const { return Geometry().ScreenToImage(r); }
  PixelBox ImageToScreen(const PixelBox& r) const { return Geometry().ImageToScreen(r); }
  // Adds the deltas (view pixels) to the positions of the bars shown; false when nothing moved.
  bool ScrollBy(int dx, int dy);
  ZPoint ScrollPosition() const { return m_scroll; }

  // The current frame's rectangle in the logical screen (the pixel array without a frame).
  PixelBox FrameRect() const;
  // That rectangle in window (viewport) coordinates.
  virtual PixelBox GetFrameWindowRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool event(QEvent* event) override;
  // Drawn after the tiles, with the view's painter (the edit window's rubber band).
  virtual void PaintOverlay(QPainter&) {}

  bool HasPixels() const { return m_pixels != nullptr; }
  ZPoint PictureSize() const;  // logical screen size (the pixel array without a document)

  uint8_t* m_pixels = nullptr;  // the current frame's indices, not owned
  int m_width = 0;
  int m_height = 0;
  const platform::CPalette* m_palette = nullptr;

 private:
  // The tile steps of the display queue.
  bool TilesLive() const override { return m_painter != nullptr; }  // only inside paintEvent
  bool PrepareTile(const PixelBox& tile) override;
  bool DrawTile(const PixelBox& tile) override;
  void TilesDone() override { DrawOutline(); }
  void RenderSource(const PixelBox& tile, uint8_t* rgb) const;
  void DrawOutline();
  void PaintBackground(QPainter& painter, const QRegion& damaged, const PixelBox& image);
  void LayoutScrollBars();
  void SetZoom(int zoom);
  void SetBarsQuietly(ZPoint position);

  CAGDoc* m_doc = nullptr;
  const CGifNode* m_frameNode = nullptr;
  bool m_outline = false;
  bool m_active = true;
  int m_layout = image::kLayoutCentre;
  int m_is24Bit = 0;
  int m_zoom = 1;
  ZPoint m_scroll;                // scroll positions, view pixels
  bool m_quietBars = false;       // the bars are being set by the view itself
  bool m_inLayout = false;        // LayoutScrollBars is running (bars shown or hidden resize the viewport)
  QSize m_laidOutSize;            // outer size at the last layout
  QPainter* m_painter = nullptr;  // valid while the queue runs inside a paint
};
