/*
 * Masks the whole strip once and cuts it into separate images, so drawing is a plain alpha blit.
 */
#include "libs/common/ui/image_list.h"

#include "libs/common/ui/paint_helpers.h"

#include <QPainter>
#include <QPixmap>

namespace common {

bool CImageList::Create(const QImage& bitmap, int count, QRgb maskColor) {
  // Reset before the checks, so a failed call leaves an empty list.
  m_images.clear();
  m_size = QSize();
  if (bitmap.isNull() || count <= 0 || bitmap.width() < count) return false;
  const QImage masked = MaskOutColor(bitmap, maskColor);
  // Rounds down: 50 pixels cut in 3 gives 16-pixel images, and the last 2 columns are dropped.
  const int width = bitmap.width() / count;
  m_size = QSize(width, bitmap.height());
  for (int i = 0; i < count; ++i) m_images.push_back(masked.copy(i * width, 0, width, bitmap.height()));
  return true;
}

bool CImageList::Create(const QPixmap& bitmap, int count, QRgb maskColor) {
  return Create(bitmap.toImage(), count, maskColor);
}

QImage CImageList::Image(int index) const {
  if (index < 0 || index >= GetImageCount()) return QImage();
  return m_images[index];
}

void CImageList::Draw(QPainter& painter, int index, QPoint at) const {
  if (index < 0 || index >= GetImageCount()) return;
  painter.drawImage(at, m_images[index]);
}

}  // namespace common
