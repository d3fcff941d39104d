/*
 * Does the pixel arithmetic for premultiplied images. A straight colour is first scaled by its
 * alpha and coverage and then takes the same compositing path as image pixels, so both blend
 * alike. Scaled drawing goes through that path too, one nearest sample per target pixel.
 */
#include "parcelon/show/raster_image.h"

#include <algorithm>
#include <cmath>

namespace parcelon::show {

IntRect Intersect(const IntRect& a, const IntRect& b) {
  const int l = std::max(a.left, b.left), t = std::max(a.top, b.top);
  const int r = std::min(a.Right(), b.Right()), btm = std::min(a.Bottom(), b.Bottom());
  if (r <= l || btm <= t) return {};
  return {l, t, r - l, btm - t};
}

namespace {
constexpr double kPixelLimit = double(1 << 24);
// NaN needs its own test because clamp lets it through, and converting it to int is undefined.
double Held(double v) { return std::isnan(v) ? 0 : std::clamp(v, -kPixelLimit, kPixelLimit); }
}  // namespace

int PixelRound(double v) { return int(std::lround(Held(v))); }
int PixelFloor(double v) { return int(std::floor(Held(v))); }

RasterImage::RasterImage(int width, int height, uint32_t fill)
    : m_width(std::max(0, width)), m_height(std::max(0, height)), m_pixels(size_t(m_width) * size_t(m_height), fill) {}

void RasterImage::Fill(uint32_t v) { std::fill(m_pixels.begin(), m_pixels.end(), v); }

namespace {
// a × b / 255 rounded to nearest without a division: 255 × 255 gives 255, and 255 × 128 gives 128.
inline uint32_t Mul255(uint32_t a, uint32_t b) {
  const uint32_t t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}
}  // namespace

void BlendOver(uint32_t& dst, uint32_t color, uint32_t coverage) {
  const uint32_t a = Mul255(AlphaOf(color), coverage);
  if (a == 0) return;
  const uint32_t r = Mul255((color >> 16) & 0xFF, a), g = Mul255((color >> 8) & 0xFF, a), b = Mul255(color & 0xFF, a);
  CompositeOver(dst, Argb(a, r, g, b));
}

void CompositeOver(uint32_t& dst, uint32_t src, uint32_t opacity) {
  if (opacity != 255) {
    src = Argb(Mul255(src >> 24, opacity), Mul255((src >> 16) & 0xFF, opacity), Mul255((src >> 8) & 0xFF, opacity),
               Mul255(src & 0xFF, opacity));
  }
  const uint32_t sa = AlphaOf(src);
  if (sa == 255) {
    dst = src;
    return;
  }
  if (sa == 0) return;
  const uint32_t inv = 255 - sa;
  const uint32_t d = dst;
  // No channel can spill into its neighbour as long as both pixels are premultiplied: the source
  // part is at most sa and the other at most 255 - sa.
  dst = Argb(sa + Mul255(d >> 24, inv), ((src >> 16) & 0xFF) + Mul255((d >> 16) & 0xFF, inv),
             ((src >> 8) & 0xFF) + Mul255((d >> 8) & 0xFF, inv), (src & 0xFF) + Mul255(d & 0xFF, inv));
}

void DrawScaled(RasterImage& dst, const IntRect& target, const RasterImage& src, uint32_t opacity) {
  if (target.Empty() || src.Empty()) return;
  const IntRect area = Intersect(target, dst.Rect());
  for (int y = area.top; y < area.Bottom(); ++y) {
    // Measured from the target's top, not the clipped area's, so clipping does not shift the
    // picture. Ten rows drawn 20 high take source row 2 for row 5.
    const int sy = int(int64_t(y - target.top) * src.Height() / target.height);
    const uint32_t* s = src.Row(sy);
    uint32_t* d = dst.Row(y);
    for (int x = area.left; x < area.Right(); ++x)
      CompositeOver(d[x], s[int64_t(x - target.left) * src.Width() / target.width], opacity);
  }
}

Affine Affine::Then(const Affine& b) const {
  return {m11 * b.m11 + m12 * b.m21, m11 * b.m12 + m12 * b.m22,      m21 * b.m11 + m22 * b.m21,
          m21 * b.m12 + m22 * b.m22, dx * b.m11 + dy * b.m21 + b.dx, dx * b.m12 + dy * b.m22 + b.dy};
}

// The root of the area factor: stretching by 4 and 1 gives 2, and a mirrored map counts the same.
double Affine::Scale() const { return std::sqrt(std::fabs(m11 * m22 - m12 * m21)); }

}  // namespace parcelon::show
