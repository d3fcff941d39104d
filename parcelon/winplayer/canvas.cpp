/*
 * Turns decoded GIF frames into finished pixels, one step at a time. ShowFrame undoes the previous
 * frame using the rectangle and disposal it remembered, keeps a copy if the new frame will itself
 * have to be undone, and then draws. Each result therefore depends on the frames before it.
 * DrawOver is independent of the canvas and scales and blends one block of pixels over another.
 */
#include "parcelon/winplayer/canvas.h"

#include <algorithm>

namespace parcelon::win {
namespace {

constexpr int kDisposeBackground = 2;
bool RestoresPrevious(int disposal) { return disposal == 3 || disposal == 4; }
constexpr uint32_t kOpaque = 0xFF000000u;

ShowRect FrameRect(const GifImage& image) { return {image.left, image.top, image.width, image.height}; }

// `rect` clipped to a canvas of `size`.
ShowRect Clip(const ShowRect& rect, ShowSize size) {
  // A frame at left -3, 10 wide, on a canvas 5 wide becomes left 0, width 5. A rectangle wholly
  // outside gets width or height 0, so loops over it do nothing.
  const int left = std::max(0, rect.left), top = std::max(0, rect.top);
  const int right = std::min(size.width, rect.left + rect.width),
            bottom = std::min(size.height, rect.top + rect.height);
  return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

}  // namespace

ShowSize CanvasSizeOf(const GifScreen& screen, const GifFrame& first) {
  if (screen.screenWidth > 0 && screen.screenHeight > 0) return {screen.screenWidth, screen.screenHeight};
  return {first.image.left + first.image.width, first.image.top + first.image.height};
}

CCanvas::CCanvas(ShowSize size)
    : m_size(size), m_bits(size_t(std::max(0, size.width)) * size_t(std::max(0, size.height)), 0) {}

void CCanvas::ShowFrame(int index, const GifFrame& frame) {
  if (index == 0 || !m_drawn) std::fill(m_bits.begin(), m_bits.end(), 0u);
  else if (m_lastDisposal == kDisposeBackground) Clear(m_lastRect);
  else if (RestoresPrevious(m_lastDisposal) && !m_saved.empty()) m_bits = m_saved;
  // Must come after the previous frame is undone and before this one is drawn: the copy is the
  // state to return to.
  if (RestoresPrevious(frame.disposal)) m_saved = m_bits;
  Draw(frame);
  m_drawn = true;
  m_lastRect = FrameRect(frame.image);
  m_lastDisposal = frame.disposal;
}

void CCanvas::Clear(const ShowRect& rect) {
  const ShowRect area = Clip(rect, m_size);
  for (int y = area.top; y < area.top + area.height; ++y)
    std::fill_n(m_bits.begin() + ptrdiff_t(size_t(y) * size_t(m_size.width) + size_t(area.left)), area.width, 0u);
}

void CCanvas::Draw(const GifFrame& frame) {
  const GifImage& image = frame.image;
  if (image.pixels.size() != size_t(image.width) * size_t(image.height)) return;  // not decoded
  uint32_t colors[256];
  for (int i = 0; i < 256; ++i) {
    const GifRgb& c = image.colors[size_t(i)];
    colors[i] = i < image.tableSize ? kOpaque | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue : kOpaque;
  }
  // -1 equals no 8-bit index, so every pixel is then drawn.
  const int transparent = frame.transparent ? image.transparentIndex : -1;
  const ShowRect area = Clip(FrameRect(image), m_size);
  for (int y = area.top; y < area.top + area.height; ++y) {
    // Skips the columns and rows that were clipped away: with the frame at left -3 each row starts
    // at its fourth pixel.
    const uint8_t* src =
        image.pixels.data() + size_t(y - image.top) * size_t(image.width) + size_t(area.left - image.left);
    uint32_t* dst = m_bits.data() + size_t(y) * size_t(m_size.width) + size_t(area.left);
    for (int x = 0; x < area.width; ++x)
      if (src[x] != transparent) dst[x] = colors[src[x]];
  }
}

// With no frames the result is empty and `size` is left unwritten.
Pixels FirstFrame(const GifPicture& gif, ShowSize* size) {
  if (gif.frames.empty()) return {};
  CCanvas canvas(CanvasSizeOf(gif, gif.frames.front()));
  canvas.ShowFrame(0, gif.frames.front());
  *size = canvas.Size();
  return canvas.Bits();
}

void DrawOver(Pixels& target, ShowSize targetSize, const Pixels& source, ShowSize from, const ShowRect& rect,
              double opacity) {
  if (from.Empty() || rect.width <= 0 || rect.height <= 0) return;
  const uint32_t a = uint32_t(std::clamp(opacity, 0.0, 1.0) * 255 + 0.5);
  const ShowRect area = Clip(rect, targetSize);
  for (int y = area.top; y < area.top + area.height; ++y) {
    // Measured from the unclipped rectangle, so clipping does not shift the picture. Two source
    // rows over four target rows give 0, 0, 1, 1.
    const int sy = int(int64_t(y - rect.top) * from.height / rect.height);
    for (int x = area.left; x < area.left + area.width; ++x) {
      const int sx = int(int64_t(x - rect.left) * from.width / rect.width);
      const uint32_t s = source[size_t(sy) * size_t(from.width) + size_t(sx)];
      uint32_t& d = target[size_t(y) * size_t(targetSize.width) + size_t(x)];
      const uint32_t sa = ((s >> 24) * a + 127) / 255;  // the source's alpha at this opacity
      uint32_t out = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // The source is already premultiplied, so it is only scaled by the opacity and added to
        // what remains of the target. White at opacity 0.5 (a = 128) over a channel of 100 gives
        // 128 + 50 = 178. The alpha byte goes through the same sum.
        const uint32_t sc = (((s >> shift) & 0xFF) * a + 127) / 255, dc = (d >> shift) & 0xFF;
        out |= std::min<uint32_t>(255, sc + (dc * (255 - sa) + 127) / 255) << shift;
      }
      d = out;
    }
  }
}

}  // namespace parcelon::win
