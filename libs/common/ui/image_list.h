#pragma once
// A row of equal pictures cut from one bitmap, drawn transparently through a mask colour:
// the image lists the palette buttons draw from.
#include <QImage>
#include <QPoint>
#include <QSize>
#include <vector>

class QPainter;
class QPixmap;

namespace common {

class CImageList {
 public:
  // Cuts `bitmap` into `count` images side by side (image width = bitmap width / count),
  // pixels of `maskColour` (0xRRGGBB) transparent. Any previous images are dropped first.
  // False for an empty bitmap or a count that does not fit.
  bool Create(const QImage& bitmap, int count, QRgb maskColor = 0xC0C0C0);
  bool Create(const QPixmap& bitmap, int count, QRgb maskColor = 0xC0C0C0);
  void DeleteImageList() { m_images.clear(); }

  int GetImageCount() const { return int(m_images.size()); }
  QSize ImageSize() const { return m_size; }
  // The image with transparency; a null image for an index out of range.
  QImage Image(int index) const;
  void Draw(QPainter& painter, int index, QPoint at) const;

 private:
  std::vector<QImage> m_images;
  QSize m_size;
};

}  // namespace common
