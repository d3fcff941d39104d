#pragma once
// The picture type of the self-contained player: 32-bit premultiplied ARGB (0xAARRGGBB in a
// native word, the layout of an X11 32-bit TrueColor visual), rows top to bottom, and the
// few geometric types its drawing needs. Plain C++: the player links no toolkit.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace parcelon::show {

struct PointF {
  double x = 0, y = 0;
};

struct IntRect {
  int left = 0, top = 0, width = 0, height = 0;
  int Right() const { return left + width; }   // one past the last column
  int Bottom() const { return top + height; }  // one past the last row
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(int x, int y) const { return x >= left && y >= top && x < Right() && y < Bottom(); }
  bool operator==(const IntRect&) const = default;
};

IntRect Intersect(const IntRect& a, const IntRect& b);

// A coordinate as a whole pixel, rounded to nearest (or down), held within ±2^24 so that
// any value a damaged file gives converts safely (far beyond every picture either way).
int PixelRound(double v);
int PixelFloor(double v);

class RasterImage {
 public:
  RasterImage() = default;
  RasterImage(int width, int height, uint32_t fill = 0);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool Empty() const { return m_width <= 0 || m_height <= 0; }
  IntRect Rect() const { return {0, 0, m_width, m_height}; }
  uint32_t* Row(int y) { return m_pixels.data() + size_t(y) * size_t(m_width); }
  const uint32_t* Row(int y) const { return m_pixels.data() + size_t(y) * size_t(m_width); }
  uint32_t Pixel(int x, int y) const { return Row(y)[x]; }
  void SetPixel(int x, int y, uint32_t v) { Row(y)[x] = v; }
  void Fill(uint32_t v);
  const std::vector<uint32_t>& Pixels() const { return m_pixels; }
  bool operator==(const RasterImage&) const = default;

 private:
  int m_width = 0, m_height = 0;
  std::vector<uint32_t> m_pixels;
};

// An opaque colour from a Windows COLORREF (0x00BBGGRR).
constexpr uint32_t FromColorref(uint32_t c) {
  return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }
constexpr uint32_t AlphaOf(uint32_t p) { return p >> 24; }

// `colour` (straight, not premultiplied: alpha and RGB) over `dst` with coverage 0..255.
void BlendOver(uint32_t& dst, uint32_t color, uint32_t coverage);
// Premultiplied `src` over `dst`, scaled by `opacity` 0..255.
void CompositeOver(uint32_t& dst, uint32_t src, uint32_t opacity = 255);

// Draws `src` into `dst` at `target` (scaled, nearest sample), over what is there, clipped.
void DrawScaled(RasterImage& dst, const IntRect& target, const RasterImage& src, uint32_t opacity = 255);

// Affine map: x' = m11 x + m21 y + dx, y' = m12 x + m22 y + dy (the order of an XFORM).
struct Affine {
  double m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;
  PointF Map(PointF p) const { return {m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy}; }
  // This map first, then `after`.
  Affine Then(const Affine& after) const;
  // The factor by which lengths grow, on average over both axes.
  double Scale() const;
};

}  // namespace parcelon::show
