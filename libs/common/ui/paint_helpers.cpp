/*
 * Draws frames and greyed pictures with plain fills and per-pixel passes over ARGB32 images. A
 * disabled picture is reduced to a mask of its foreground, which is tinted twice and drawn with a
 * one-pixel offset to look engraved.
 */
#include "libs/common/ui/paint_helpers.h"

#include <QPainter>
#include <QPalette>

namespace common {

void Draw3dRect(QPainter& painter, const QRect& rect, const QColor& topLeft, const QColor& bottomRight) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const int x = rect.left(), y = rect.top(), cx = rect.width(), cy = rect.height();
  // The first two edges stop one pixel short, leaving the shared corners to bottomRight: with cx
  // 10 the top covers x to x+8 and the right edge takes x+9.
  painter.fillRect(x, y, cx - 1, 1, topLeft);
  painter.fillRect(x, y, 1, cy - 1, topLeft);
  painter.fillRect(x + cx - 1, y, 1, cy, bottomRight);
  painter.fillRect(x, y + cy - 1, cx, 1, bottomRight);
}

QImage EmbossMask(const QImage& picture) {
  // One 32-bit value per pixel lets the scan lines be read as QRgb.
  const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
  QImage mask(source.size(), QImage::Format_ARGB32);
  mask.fill(Qt::transparent);
  for (int y = 0; y < source.height(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    QRgb* out = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 0; x < source.width(); ++x) {
      const QRgb rgb = in[x] & 0xFFFFFF;
      const bool background = qAlpha(in[x]) < 128 || rgb == 0xC0C0C0 || rgb == 0xFFFFFF;
      if (!background) out[x] = 0xFF000000;
    }
  }
  return mask;
}

namespace {
QImage Tinted(const QImage& mask, const QColor& color) {
  QImage tinted = mask;
  QPainter p(&tinted);
  // SourceIn keeps the fill only where the mask is opaque; the rest stays transparent.
  p.setCompositionMode(QPainter::CompositionMode_SourceIn);
  p.fillRect(tinted.rect(), color);
  return tinted;
}
}  // namespace

void DrawEmbossed(QPainter& painter, QPoint at, const QImage& picture, const QColor& highlight, const QColor& shadow) {
  const QImage mask = EmbossMask(picture);
  // Highlight goes first so that the shadow covers it where they overlap, leaving just a rim
  // visible.
  painter.drawImage(at + QPoint(1, 1), Tinted(mask, highlight));
  painter.drawImage(at, Tinted(mask, shadow));
}

QImage MaskOutColor(const QImage& picture, QRgb key) {
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  // Alpha is dropped here and in the comparison, so 0xFFC0C0C0 and 0xC0C0C0 name the same key.
  key &= 0xFFFFFF;
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if ((row[x] & 0xFFFFFF) == key) row[x] = 0;
    }
  }
  return image;
}

}  // namespace common

namespace common {
void DrawButtonPicture(QPainter& painter, QPoint at, const QImage& picture, bool enabled, const QPalette& colors) {
  if (enabled) painter.drawImage(at, picture);
  else DrawEmbossed(painter, at, picture, colors.color(QPalette::Light), colors.color(QPalette::Dark));
}
}  // namespace common
