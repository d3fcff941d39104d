/*
 * Fills polygons row by row, and builds the polygons for strokes, ellipses, rounded rectangles and
 * curves. For each pixel row the fill finds where the edges cross four sample rows, adds up how
 * much of each pixel the spans between crossings cover, and blends the colour once per pixel. The
 * builders draw nothing themselves. The pieces of a stroke overlap, so they all turn the same way
 * and rely on the non-zero rule.
 */
#include "parcelon/show/polygon_fill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace parcelon::show {
namespace {

constexpr int kSubRows = 4;  // samples down each pixel row; across, coverage is exact

// Length of (dx, dy). Not std::hypot: its overflow care is not needed for pixel coordinates,
// and it would tie the player to a C library of 2022.
double Length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

struct Edge {
  double x0, y0, x1, y1;  // y0 < y1
  int direction;          // +1 drawn downwards, -1 upwards
};

struct Crossing {
  double x;
  int direction;
  bool operator<(const Crossing& o) const { return x < o.x; }
};

// Adds `weight` × the covered part of each pixel of the span [a, b) on one sample row.
void AddSpan(std::vector<float>& cover, double a, double b, float weight, int left, int right) {
  a = std::max(a, double(left));
  b = std::min(b, double(right));
  if (b <= a) return;
  const int ia = int(std::floor(a)), ib = int(std::floor(b));
  if (ia == ib) {
    cover[size_t(ia - left)] += float(b - a) * weight;
    return;
  }
  // With a = 2.25, b = 4.5 and a weight of 0.25, pixel 2 gets 0.1875, pixel 3 gets 0.25 and pixel
  // 4 gets 0.125.
  cover[size_t(ia - left)] += float(ia + 1 - a) * weight;
  for (int i = ia + 1; i < ib; ++i) cover[size_t(i - left)] += weight;
  // A span clipped at the right edge has ib equal to right, one past the end of the buffer, with
  // nothing left to add.
  if (ib < right) cover[size_t(ib - left)] += float(b - ib) * weight;
}

// The shoelace sum, with j trailing i from the last point. As y grows downwards, a positive result
// means clockwise on the screen.
double SignedArea(const Outline& o) {
  double a = 0;
  for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) a += o[j].x * o[i].y - o[i].x * o[j].y;
  return a / 2;
}

// Same turning sense for every piece of a stroke, so overlaps add up under non-zero.
Outline Oriented(Outline o) {
  if (o.size() >= 3 && SignedArea(o) < 0) std::reverse(o.begin(), o.end());
  return o;
}

// About one segment for every two pixels of an approximate perimeter: radius 20 gives 125.7 / 2,
// so 62. A size that is not finite gets the minimum of 12.
int SegmentsFor(double rx, double ry) {
  const double perimeter = 2 * std::numbers::pi * std::sqrt((rx * rx + ry * ry) / 2);
  return int(std::clamp(std::isfinite(perimeter) ? perimeter / 2 : 0.0, 12.0, 720.0));
}

// Quarter-ellipse arc points from angle a0 to a1 (radians), centre c, radii rx, ry.
void AppendArc(Outline& out, PointF c, double rx, double ry, double a0, double a1) {
  const int n = std::max(2, SegmentsFor(rx, ry) / 4);
  for (int i = 0; i <= n; ++i) {
    const double a = a0 + (a1 - a0) * i / n;
    out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
}

}  // namespace

void FillOutlines(RasterImage& image, const std::vector<Outline>& outlines, FillRule rule, uint32_t color,
                  const IntRect& clipIn) {
  const IntRect clip = Intersect(clipIn, image.Rect());
  if (clip.Empty() || AlphaOf(color) == 0) return;
  std::vector<Edge> edges;
  double top = 1e300, bottom = -1e300;
  for (const Outline& o : outlines) {
    for (size_t i = 0; i < o.size(); ++i) {
      PointF a = o[i], b = o[(i + 1) % o.size()];
      // One coordinate that is not finite drops the whole fill, before any pixel has changed.
      if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
      // A level edge bounds no sample row, and its zero height would be a divisor when crossings
      // are computed.
      if (a.y == b.y) continue;
      int dir = 1;
      if (a.y > b.y) std::swap(a, b), dir = -1;
      edges.push_back({a.x, a.y, b.x, b.y, dir});
      top = std::min(top, a.y), bottom = std::max(bottom, b.y);
    }
  }
  if (edges.empty()) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
  const int rowFirst = std::max(clip.top, PixelFloor(top));
  const int rowLast = std::min(clip.Bottom() - 1, PixelFloor(bottom) + 1);
  std::vector<float> cover(size_t(clip.width));
  std::vector<Crossing> crossings;
  std::vector<const Edge*> active;
  size_t nextEdge = 0;
  for (int y = rowFirst; y <= rowLast; ++y) {
    while (nextEdge < edges.size() && edges[nextEdge].y0 < y + 1) active.push_back(&edges[nextEdge++]);
    // Edges enter in order of their top, so on the first row some may already end above the clip;
    // they leave here before they are sampled.
    std::erase_if(active, [y](const Edge* e) { return e->y1 <= y; });
    if (active.empty()) continue;
    std::fill(cover.begin(), cover.end(), 0.f);
    bool any = false;
    for (int s = 0; s < kSubRows; ++s) {
      const double sy = y + (s + 0.5) / kSubRows;
      crossings.clear();
      // The lower end is left out, so a corner where one edge ends and the next begins counts
      // once. Counting it twice would upset the winding for the rest of the row.
      for (const Edge* e : active)
        if (sy >= e->y0 && sy < e->y1)
          crossings.push_back({e->x0 + (sy - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->direction});
      if (crossings.size() < 2) continue;
      std::sort(crossings.begin(), crossings.end());
      int winding = 0;
      for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        // Two nested outlines drawn the same way give windings 1, 2, 1 across a row: non-zero
        // fills all three spans, even-odd leaves the middle one open.
        winding += crossings[i].direction;
        const bool inside = rule == FillRule::NonZero ? winding != 0 : (winding & 1) != 0;
        if (inside) {
          AddSpan(cover, crossings[i].x, crossings[i + 1].x, 1.f / kSubRows, clip.left, clip.Right());
          any = true;
        }
      }
    }
    if (!any) continue;
    uint32_t* row = image.Row(y) + clip.left;
    for (int x = 0; x < clip.width; ++x) {
      const float c = cover[size_t(x)];
      if (c > 0.002f) BlendOver(row[x], color, uint32_t(std::lround(std::min(1.f, c) * 255)));
    }
  }
}

std::vector<Outline> StrokeOutlines(const std::vector<PointF>& pts, bool closed, double width) {
  std::vector<Outline> out;
  if (pts.empty()) return out;
  const double h = std::max(width, 1.0) / 2;
  const size_t segments = closed ? pts.size() : pts.size() - 1;
  for (size_t i = 0; i < segments; ++i) {
    const PointF a = pts[i], b = pts[(i + 1) % pts.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, len = Length(dx, dy);
    // Two equal points give no direction to build a band from. Their round joins are still added
    // for a wide pen, so a single point shows as a dot.
    if (len < 1e-9) continue;
    // The normal, scaled to half the pen width: from (0, 0) to (10, 0) with width 4 it is (0, 2),
    // so the band spans y from -2 to 2.
    const double nx = -dy / len * h, ny = dx / len * h;
    out.push_back(Oriented({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}}));
  }
  // Round joins (and caps) where the pen is wide enough for the corner to show.
  if (h > 0.75)
    for (size_t i = 0; i < pts.size(); ++i)
      out.push_back(Oriented(EllipseOutline(pts[i].x - h, pts[i].y - h, pts[i].x + h, pts[i].y + h)));
  return out;
}

Outline EllipseOutline(double l, double t, double r, double b) {
  const double rx = (r - l) / 2, ry = (b - t) / 2;
  const PointF c{(l + r) / 2, (t + b) / 2};
  const int n = SegmentsFor(std::fabs(rx), std::fabs(ry));
  Outline o;
  o.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    const double a = 2 * std::numbers::pi * i / n;
    o.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
  }
  return o;
}

Outline RoundRectOutline(double l, double t, double r, double b, double cw, double ch) {
  // Radii stop at half the sides, so that opposite corners cannot overlap.
  const double rx = std::min(std::fabs(cw) / 2, (r - l) / 2), ry = std::min(std::fabs(ch) / 2, (b - t) / 2);
  if (rx <= 0 || ry <= 0) return {{l, t}, {r, t}, {r, b}, {l, b}};
  constexpr double q = std::numbers::pi / 2;
  Outline o;
  // The arcs run clockwise on the screen from the top right; the straight sides arise from joining
  // the end of one to the start of the next.
  AppendArc(o, {r - rx, t + ry}, rx, ry, -q, 0);
  AppendArc(o, {r - rx, b - ry}, rx, ry, 0, q);
  AppendArc(o, {l + rx, b - ry}, rx, ry, q, 2 * q);
  AppendArc(o, {l + rx, t + ry}, rx, ry, 2 * q, 3 * q);
  return o;
}

void AppendBezier(std::vector<PointF>& out, PointF p0, PointF c1, PointF c2, PointF p3) {
  const double length =
      Length(c1.x - p0.x, c1.y - p0.y) + Length(c2.x - c1.x, c2.y - c1.y) + Length(p3.x - c2.x, p3.y - c2.y);
  // One line per three pixels of the control polygon, which is never shorter than the curve: a
  // length of 90 gives 30 lines.
  const int n = int(std::clamp(std::isfinite(length) ? length / 3 : 0.0, 4.0, 256.0));
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n, u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.push_back({a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y});
  }
}

}  // namespace parcelon::show
