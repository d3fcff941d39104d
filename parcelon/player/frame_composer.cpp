/*
 * Builds each GIF frame on top of the one before. ShowFrame first undoes the last frame as its
 * disposal asks, then saves the canvas if the new frame will need undoing, draws the indexed
 * pixels, and records the rectangle and disposal for the next call. Because of that carried state,
 * leaving out a frame spoils the ones after it.
 */
#include "parcelon/player/frame_composer.h"

#include <algorithm>

namespace parcelon {
namespace {

constexpr int kDisposeBackground = 2;
bool RestoresPrevious(int disposal) { return disposal == 3 || disposal == 4; }

QRect FrameRect(const GifImage& image) { return {image.left, image.top, image.width, image.height}; }

}  // namespace

QSize CanvasSizeOf(QSize screen, const GifFrame& first) {
  if (screen.width() > 0 && screen.height() > 0) return screen;
  return {first.image.left + first.image.width, first.image.top + first.image.height};
}

QSize CanvasSizeOf(const GifPicture& gif) {
  if (gif.frames.empty()) return {};
  return CanvasSizeOf({gif.screenWidth, gif.screenHeight}, gif.frames.front());
}

QImage FirstFrameImage(const GifPicture& gif) {
  if (gif.frames.empty()) return {};
  CFrameComposer composer(CanvasSizeOf(gif));
  composer.ShowFrame(0, gif.frames.front());
  return composer.Canvas();
}

CFrameComposer::CFrameComposer(QSize canvas) : m_canvas(canvas, QImage::Format_ARGB32_Premultiplied) {
  m_canvas.fill(Qt::transparent);
}

void CFrameComposer::ShowFrame(int index, const GifFrame& frame) {
  if (index == 0 || !m_drawn) m_canvas.fill(Qt::transparent);
  else Dispose();
  // Taken after the old frame's disposal and before Draw, so the copy lacks this frame's pixels.
  if (RestoresPrevious(frame.disposal)) m_saved = m_canvas.copy();
  Draw(frame);
  m_drawn = true;
  m_lastRect = FrameRect(frame.image);
  m_lastDisposal = frame.disposal;
}

void CFrameComposer::Dispose() {
  if (m_lastDisposal == kDisposeBackground) {
    // Clipped, since a frame may reach past the canvas; with no overlap the rectangle is empty and
    // the loop does not run.
    const QRect area = m_lastRect & m_canvas.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
      std::fill_n(reinterpret_cast<QRgb*>(m_canvas.scanLine(y)) + area.left(), area.width(), QRgb(0));
  } else if (RestoresPrevious(m_lastDisposal) && !m_saved.isNull()) {
    m_canvas = m_saved;
  }
}

void CFrameComposer::Draw(const GifFrame& frame) {
  const GifImage& image = frame.image;
  if (image.pixels.size() != size_t(image.width) * size_t(image.height)) return;  // not decoded
  QRgb colors[256];
  for (int i = 0; i < 256; ++i) {
    const GifRgb& c = image.colors[size_t(i)];
    colors[i] = i < image.tableSize ? qRgb(c.red, c.green, c.blue) : qRgb(0, 0, 0);
  }
  // -1 matches no 8-bit index, so every pixel is then drawn.
  const int transparent = frame.transparent ? image.transparentIndex : -1;
  const QRect area = FrameRect(image) & m_canvas.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    // The source row keeps the full image width as its stride: a frame 20 wide at left 90 on a
    // canvas 100 wide copies 10 pixels a row but steps by 20.
    const uint8_t* src = image.pixels.data() + size_t(y - image.top) * size_t(image.width) + (area.left() - image.left);
    QRgb* dst = reinterpret_cast<QRgb*>(m_canvas.scanLine(y)) + area.left();
    for (int x = 0; x < area.width(); ++x)
      if (src[x] != transparent) dst[x] = colors[src[x]];
  }
}

}  // namespace parcelon
