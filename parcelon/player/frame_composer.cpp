#include "parcelon/player/frame_composer.h"

#include <algorithm>

namespace parcelon {
namespace {

constexpr int kDisposeBackground = 2;
bool RestoresPrevious(int disposal) { return disposal == 3 || disposal == 4; }

QRect FrameRect(const GifImage& image) { return {image.left, image.top, image.width, image.height}; }

}  // namespace

QSize CanvasSizeOf(const DecodedGif& gif) {
  QSize size(gif.screenWidth, gif.screenHeight);
  if ((size.width() <= 0 || size.height() <= 0) && !gif.frames.empty()) {
    const GifImage& first = gif.frames.front().image;
    size = {first.left + first.width, first.top + first.height};
  }
  return size;
}

CFrameComposer::CFrameComposer(const DecodedGif& gif) : m_gif(gif) {
  m_canvas = QImage(CanvasSizeOf(gif), QImage::Format_ARGB32_Premultiplied);
  m_canvas.fill(Qt::transparent);
}

void CFrameComposer::ShowFrame(int index) {
  if (index < 0 || index >= int(m_gif.frames.size())) return;
  if (index == 0 || m_last < 0) m_canvas.fill(Qt::transparent);
  else Dispose(m_gif.frames[size_t(m_last)]);
  const GifFrame& frame = m_gif.frames[size_t(index)];
  if (RestoresPrevious(frame.disposal)) m_saved = m_canvas.copy();
  Draw(frame);
  m_last = index;
}

void CFrameComposer::Dispose(const GifFrame& frame) {
  if (frame.disposal == kDisposeBackground) {
    const QRect area = FrameRect(frame.image) & m_canvas.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
      std::fill_n(reinterpret_cast<QRgb*>(m_canvas.scanLine(y)) + area.left(), area.width(), QRgb(0));
  } else if (RestoresPrevious(frame.disposal) && !m_saved.isNull()) {
    m_canvas = m_saved;
  }
}

void CFrameComposer::Draw(const GifFrame& frame) {
  const GifImage& image = frame.image;
  QRgb colours[256];
  for (int i = 0; i < 256; ++i) {
    const GifRgb& c = image.colours[size_t(i)];
    colours[i] = i < image.tableSize ? qRgb(c.red, c.green, c.blue) : qRgb(0, 0, 0);
  }
  const int transparent = frame.transparent ? image.transparentIndex : -1;
  const QRect area = FrameRect(image) & m_canvas.rect();
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const uint8_t* src = image.pixels.data() + size_t(y - image.top) * size_t(image.width) + (area.left() - image.left);
    QRgb* dst = reinterpret_cast<QRgb*>(m_canvas.scanLine(y)) + area.left();
    for (int x = 0; x < area.width(); ++x)
      if (src[x] != transparent) dst[x] = colours[src[x]];
  }
}

}  // namespace parcelon
