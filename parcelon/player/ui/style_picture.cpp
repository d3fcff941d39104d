/*
 * Measures and draws the message box's style picture. The two steps are separate because the
 * caller needs the picture's own size to choose the window size, and only then asks for the
 * picture stretched to it. Bytes that do not fit the given kind yield an invalid size or a null
 * image, which the caller can answer with a plain box.
 */
#include "parcelon/player/ui/style_picture.h"

#include "parcelon/format/gif_frames.h"
#include "parcelon/format/package_trailer.h"
#include "parcelon/picture/metafile.h"
#include "parcelon/player/frame_composer.h"

#include <QPainter>

#include <cstring>

namespace parcelon {
namespace {

constexpr int kMaxSide = 4096;

int32_t I32(const QByteArray& b, int at) {
  int32_t v;
  std::memcpy(&v, b.constData() + at, 4);
  return v;
}

}  // namespace

QSize StylePictureSize(const QByteArray& bytes, uint32_t kind) {
  if (kind == kKindGif) {
    if (!CheckGifHeader(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()))) return {};
    // The screen size is stored low byte first: 0x2C 0x01 is 44 + 256 = 300. The uint8_t casts
    // matter where char is signed, or 0xC8 would count as -56 instead of 200.
    return {int(uint8_t(bytes[6]) | (uint8_t(bytes[7]) << 8)), int(uint8_t(bytes[8]) | (uint8_t(bytes[9]) << 8))};
  }
  if (kind == kKindEmf && bytes.size() >= 24 && I32(bytes, 0) == 1) {
    // rclBounds: inclusive left, top, right, bottom in device pixels.
    const int64_t w = int64_t(I32(bytes, 16)) - I32(bytes, 8) + 1, h = int64_t(I32(bytes, 20)) - I32(bytes, 12) + 1;
    if (w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide) return {int(w), int(h)};
  }
  return {};
}

QImage RenderStylePicture(const QByteArray& bytes, uint32_t kind, QSize size) {
  if (size.isEmpty()) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  const QRect all(QPoint(0, 0), size);
  GifPicture gif;
  bool drawn = false;
  {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (kind == kKindEmf) {
      drawn = DrawEnhancedMetafile(p, all, bytes);
    } else if (kind == kKindGif &&
               ReadGifFrames(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), gif)) {
      // The first frame as a browser shows it, stretched colour on colour to the window.
      p.setRenderHint(QPainter::SmoothPixmapTransform, false);
      p.drawImage(all, FirstFrameImage(gif));
      drawn = true;
    }
  }
  // A failed drawing may have left part of a picture, so the image is dropped.
  return drawn ? image : QImage();
}

}  // namespace parcelon
