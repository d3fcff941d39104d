/*
 * Draws straight onto the painter it is given and keeps nothing between calls. The style preview
 * goes through an offscreen image: the file's kind picks the metafile or the GIF path, the result
 * is copied inside the frame, and the raised border comes last. On the GIF path the first frame
 * becomes an ARGB image whose cleared pixels let the background through. The font line and the
 * swatch fill their rectangle first, so each call replaces what was there.
 */
#include "parcelon/ui/style_drawing.h"

#include "parcelon/dib.h"
#include "parcelon/gif_decoder.h"
#include "parcelon/package_writer.h"
#include "parcelon/picture/metafile.h"
#include "parcelon/style_files.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>

#include <cstdlib>
#include <cstring>

namespace parcelon {
namespace {

constexpr qint64 kMaxEmfBytes = 16 << 20;

// Two nested one-pixel frames. The bottom and right lines run full length and are drawn after the
// top and left ones, which stop one pixel short, so the lower-right colours own the shared
// corners. For a 10x10 rectangle at 0,0 the outer top line covers x 0..8 and the outer right line
// is the whole column 9.
void Border(QPainter& p, const QRect& r, QColor outerTl, QColor innerTl, QColor outerBr, QColor innerBr) {
  const int l = r.left(), t = r.top(), rr = r.right(), b = r.bottom();
  p.setPen(outerTl);
  p.drawLine(l, t, rr - 1, t);
  p.drawLine(l, t, l, b - 1);
  p.setPen(innerTl);
  p.drawLine(l + 1, t + 1, rr - 2, t + 1);
  p.drawLine(l + 1, t + 1, l + 1, b - 2);
  p.setPen(outerBr);
  p.drawLine(l, b, rr, b);
  p.drawLine(rr, t, rr, b);
  p.setPen(innerBr);
  p.drawLine(l + 1, b - 1, rr - 1, b - 1);
  p.drawLine(rr - 1, t + 1, rr - 1, b - 1);
}

// The frame as ARGB with the transparent index cleared: the mask of the classic drawing.
QImage FrameImage(const DecodedGif& gif) {
  QImage indexed = DibToImage(gif.firstFrameDib);
  if (indexed.isNull()) return {};
  QImage image = indexed.convertToFormat(QImage::Format_ARGB32);
  const GifImage& frame = gif.frames.front().image;
  if (frame.transparentIndex < 0) return image;
  // The image and the index array carry their own sizes, so only the part they share is walked.
  for (int y = 0; y < image.height() && y < frame.height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const uint8_t* src = frame.pixels.data() + size_t(y) * size_t(frame.width);
    for (int x = 0; x < image.width() && x < frame.width; ++x)
      if (src[x] == frame.transparentIndex) row[x] = 0;
  }
  return image;
}

}  // namespace

void DrawRaisedBorder(QPainter& p, const QRect& r, const QPalette& c) {
  Border(p, r, c.color(QPalette::Light), c.color(QPalette::Midlight), c.color(QPalette::Shadow),
         c.color(QPalette::Dark));
}

void DrawSunkenBorder(QPainter& p, const QRect& r, const QPalette& c) {
  Border(p, r, c.color(QPalette::Dark), c.color(QPalette::Shadow), c.color(QPalette::Light),
         c.color(QPalette::Midlight));
}

void DrawGifFirstFrame(QPainter& painter, const QRect& fitted, const DecodedGif& gif) {
  if (gif.frames.empty()) return;
  const GifImage& frame = gif.frames.front().image;
  const QRect dest = GifFrameRect(fitted, QSize(gif.screenWidth, gif.screenHeight),
                                  QRect(frame.left, frame.top, frame.width, frame.height));
  QImage image = FrameImage(gif);
  if (image.isNull() || dest.isEmpty()) return;
  painter.save();
  painter.setClipRect(fitted, Qt::IntersectClip);                 // frames may reach outside the screen
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);  // colour-on-colour stretching
  painter.drawImage(dest, image);
  painter.restore();
}

void DrawStylePreview(QPainter& painter, const QRect& frame, const StylePreviewState& state, const QPalette& colors) {
  const QRect area = frame.adjusted(2, 2, -2, -2);
  if (area.width() > 0 && area.height() > 0) {
    QImage offscreen(area.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; this fill is also what remains when no style is chosen
    // or the file cannot be drawn.
    offscreen.fill(colors.color(QPalette::Button));
    if (state.styleChosen) {
      QPainter p(&offscreen);
      // The fit is in the offscreen image's coordinates, starting at 0,0; the frame's position
      // counts only when the image is copied.
      const QRect fitted = FitStyleRect(QRect(QPoint(0, 0), area.size()), state.boxSize);
      const uint32_t kind = StyleKindOfName(state.stylePath);
      if (kind == kKindEmf) {
        QFile file(state.stylePath);
        if (file.open(QIODevice::ReadOnly) && file.size() <= kMaxEmfBytes)
          DrawEnhancedMetafile(p, fitted, file.readAll());
      } else if (kind == kKindGif) {
        DecodedGif gif;
        if (DecodeGifFile(state.stylePath, gif)) DrawGifFirstFrame(p, fitted, gif);
        // Runs after a failed decode too, so whatever a partial decode left in the struct is
        // released.
        ReleaseDecodedGif(gif);
      }
    }
    painter.drawImage(area.topLeft(), offscreen);
  }
  DrawRaisedBorder(painter, frame, colors);
}

void DrawFontDescription(QPainter& painter, const QRect& rect, bool styleChosen, const QString& faceName, int pointSize,
                         const QPalette& colors) {
  painter.fillRect(rect, colors.color(QPalette::Button));
  if (!styleChosen) return;
  painter.save();
  painter.setFont(QGuiApplication::font());
  painter.setPen(colors.color(QPalette::ButtonText));
  painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FontDescription(faceName, pointSize));
  painter.restore();
}

void DrawColourSwatch(QPainter& painter, const QRect& rect, bool styleChosen, uint32_t color, const QPalette& colors) {
  // Red is the lowest byte: 0x000080FF gives red 255, green 128, blue 0.
  const QColor fill = styleChosen ? QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF))
                                  : colors.color(QPalette::Button);
  painter.fillRect(rect, fill);
  DrawSunkenBorder(painter, rect, colors);
}

}  // namespace parcelon
