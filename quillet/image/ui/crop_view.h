#pragma once
// The Crop dialog's picture. CCropImageView is the image view's zoom, mapping and scrolling
// over a pixel array of its own (no document, no logical screen, no outline), focusable;
// CCropView adds the crop rectangle with its eight handles, moved with the mouse and the
// arrow keys. It reports to the dialog with notification 1 after every mouse move and 5
// after the rectangle changed.
#include "quillet/image/crop_rectangle.h"
#include "quillet/image/ui/image_view.h"

#include <QTimer>
#include <array>

class CCropImageView : public CImageView {
  Q_OBJECT
 public:
  explicit CCropImageView(QWidget* parent = nullptr);
};

class CCropView : public CCropImageView {
  Q_OBJECT
 public:
  explicit CCropView(QWidget* parent = nullptr);

  // The frame to crop (the dialog passes layout 0x41, 8-bit pixels, the frame's palette); it
  // gives the starting rectangle. Shadows the image view's call of the same name.
  void SetImage(int layout, int is24Bit, uint8_t* pixels, int width, int height, const platform::CPalette* palette);

  const PixelBox& CropRect() const { return m_crop.Rect(); }
  const CCropRectangle& Crop() const { return m_crop; }
  // Last mouse position in viewport coordinates; (-1, -1) before the first move.
  ZPoint PointerPosition() const { return m_pointer; }

 protected:
  void PaintOverlay(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Repaints what the old and the new rectangle cover (edges and handles) and tells the dialog.
  void RectChanged(const PixelBox& oldRect);
  QRegion RectRegion(const PixelBox& imageRect) const;
  void AutoScrollStep();
  void ScrollCornerIntoView(ZPoint corner);
  void UpdateCursor(ZPoint p);

  CCropRectangle m_crop;
  ZPoint m_pointer{-1, -1};
  image::ClampSides m_clamped;
  QTimer m_autoScroll;
};
