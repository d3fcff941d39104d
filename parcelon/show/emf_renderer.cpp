/*
 * Checks an Enhanced Metafile's header, then walks its records in file order and draws straight
 * into a raster image. Record dispatches on the kind: state records change the current drawing
 * state, object records fill a table keyed by handle, and shape records turn logical coordinates
 * into device outlines that are filled and stroked, or collected while a path is open. The
 * playback mapping and the starting clip have to be set before the first record, because shapes
 * are mapped by the one and cut by the other. Numbers are read through a bounds-checked reader
 * that gives zero past the end of the data.
 */
#include "parcelon/show/emf_renderer.h"

#include "parcelon/show/dib_image.h"
#include "parcelon/show/emf_records.h"
#include "parcelon/show/polygon_fill.h"
#include "parcelon/show/text_render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace parcelon::show {
namespace {

using namespace emr;

// The last header field read here is the 4-byte device height in millimetres at offset 84, so a
// header of 88 bytes holds them all.
constexpr size_t kHeaderMin = 88;
constexpr uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

struct Pen {
  bool null = false;
  double width = 1;  // logical units; 0 and 1 draw one device pixel
  bool cosmetic = true;
  uint32_t color = kBlack;
};
struct Brush {
  bool null = false;
  uint32_t color = kWhite;
};
// One entry of the handle table. Only the member that kind names is filled in; the others keep
// their defaults, and Select copies just the matching one.
struct Object {
  enum Kind { kPen, kBrush, kFont, kOther } kind = kOther;
  Pen pen;
  Brush brush;
  TextFont font;
};

// Points are mapped when the figure is collected, so a later transform does not move it. The pen's
// width, in contrast, is worked out when the path is stroked.
struct Figure {
  std::vector<PointF> points;  // device coordinates
  bool closed = false;
};

// The drawing state that SaveDC keeps.
struct DcState {
  Affine world;
  uint32_t mapMode = MM_TEXT;
  PointF windowOrg{0, 0}, windowExt{1, 1}, viewportOrg{0, 0}, viewportExt{1, 1};
  Pen pen;
  Brush brush;
  TextFont font;
  uint32_t textColor = kBlack, textAlign = 0;
  bool winding = false;
  // Start of the next LINETO, POLYLINETO or POLYBEZIERTO. It stays logical, so it is mapped with
  // the transform in force when it is used.
  PointF current{0, 0};  // logical
  // Device pixels, inside both the target and the image. ClipRect can only narrow it; an
  // EXTSELECTCLIPRGN without a region or a RESTOREDC can widen it again.
  IntRect clip;
};

// Numbers are copied with memcpy, so offsets need no alignment. The bytes are taken in host order,
// which matches the little-endian format on a little-endian machine.
class CReader {
 public:
  CReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  // The subtraction runs only once at <= m_size holds, so it cannot wrap, whereas at + n could. In
  // 100 bytes, 4 bytes at 96 fit and 4 bytes at 97 do not.
  bool Has(size_t at, size_t n) const { return at <= m_size && n <= m_size - at; }
  uint32_t U32(size_t at) const {
    uint32_t v = 0;
    if (Has(at, 4)) std::memcpy(&v, m_data + at, 4);
    return v;
  }
  int32_t I32(size_t at) const { return int32_t(U32(at)); }
  int16_t I16(size_t at) const {
    int16_t v = 0;
    if (Has(at, 2)) std::memcpy(&v, m_data + at, 2);
    return v;
  }
  float F32(size_t at) const {
    float v = 0;
    if (Has(at, 4)) std::memcpy(&v, m_data + at, 4);
    return v;
  }
  // Plain pointer arithmetic without the range test of the readers above; Bitmap, for one, tests
  // its offsets against the record length first.
  const uint8_t* At(size_t at) const { return m_data + at; }

 private:
  const uint8_t* m_data;
  size_t m_size;
};

// The header's own length must cover the fields read later and stay within the data. Both Play and
// EmfPictureSize depend on this test before they use fixed header offsets.
bool HeaderOk(const CReader& r, size_t size) {
  return size >= kHeaderMin && r.U32(0) == HEADER && r.U32(4) >= kHeaderMin && r.U32(4) <= size &&
         r.U32(40) == kSignature;
}

class CEmfPlayer {
 public:
  CEmfPlayer(RasterImage& image, const IntRect& target, std::span<const uint8_t> emf)
      : m_image(image), m_target(target), m_r(emf.data(), emf.size()), m_size(emf.size()) {}

  EmfReport Play() {
    EmfReport report;
    if (!HeaderOk(m_r, m_size) || m_target.Empty()) return report;
    SetUpPlayback();
    m_dc.clip = Intersect(m_target, m_image.Rect());
    // The walk starts at the header itself, which is therefore counted as a record.
    size_t at = 0;
    while (at < m_size) {
      if (!m_r.Has(at, 8)) {
        report.cutShort = true;
        break;
      }
      const uint32_t type = m_r.U32(at), length = m_r.U32(at + 4);
      // The length includes the 8 bytes of type and length, so a smaller value is refused; a zero
      // would keep the loop at the same offset for ever. A bad length ends the walk, but the
      // report is still valid because earlier records were drawn.
      if (length < 8 || (length & 3) || !m_r.Has(at, length)) {
        report.cutShort = true;
        break;
      }
      ++report.records;
      m_rec = at;
      m_len = length;
      // The end record is counted but not dispatched. Data that stops exactly after a whole
      // record, without an end record, also leaves the loop normally.
      if (type == EOF_) break;
      if (!Record(type)) ++report.skipped;
      at += length;
    }
    report.valid = true;
    return report;
  }

 private:
  // The header's frame (0.01 mm) in reference-device pixels, mapped onto the target.
  void SetUpPlayback() {
    const double devW = m_r.I32(72), devH = m_r.I32(76), mmW = m_r.I32(80), mmH = m_r.I32(84);
    double l, t, r, b;
    if (devW > 0 && devH > 0 && mmW > 0 && mmH > 0) {
      // With a reference device of 1000 pixels over 250 mm, a frame edge at 2500 (25 mm) falls at
      // 2500 * 1000 / (250 * 100) = pixel 100.
      l = m_r.I32(24) * devW / (mmW * 100), t = m_r.I32(28) * devH / (mmH * 100);
      r = m_r.I32(32) * devW / (mmW * 100), b = m_r.I32(36) * devH / (mmH * 100);
    } else {
      // Without usable device sizes the header's bounds stand in; they are already in device
      // pixels.
      l = m_r.I32(8), t = m_r.I32(12), r = m_r.I32(16), b = m_r.I32(20);
    }
    // Both edges belong to the frame, hence the + 1, and the lower limit of 1 prevents a division
    // by zero for a reversed frame. Edges 0 and 99 give a width of 100, so a target 200 pixels
    // wide gets sx = 2.
    const double w = std::max(1.0, r - l + 1), h = std::max(1.0, b - t + 1);
    const double sx = m_target.width / w, sy = m_target.height / h;
    m_playback = {sx, 0, 0, sy, m_target.left - l * sx, m_target.top - t * sy};
  }

  // Maps the window origin onto the viewport origin. With window origin 100 and extent 1000,
  // viewport origin 20 and extent 500, sx is 0.5 and the offset 20 - 50 = -30, so logical 100
  // lands on 20. Other mapping modes ignore the extents but still use the origins, and a zero
  // window extent counts as scale 1.
  Affine Page() const {
    double sx = 1, sy = 1;
    if (m_dc.mapMode == MM_ANISOTROPIC || m_dc.mapMode == MM_ISOTROPIC) {
      sx = m_dc.windowExt.x != 0 ? m_dc.viewportExt.x / m_dc.windowExt.x : 1;
      sy = m_dc.windowExt.y != 0 ? m_dc.viewportExt.y / m_dc.windowExt.y : 1;
      if (m_dc.mapMode == MM_ISOTROPIC) {
        // The smaller scale serves both axes to keep proportions, and copysign keeps each axis's
        // direction: 2 and -0.5 become 0.5 and -0.5.
        const double s = std::min(std::fabs(sx), std::fabs(sy));
        sx = std::copysign(s, sx), sy = std::copysign(s, sy);
      }
    }
    return {sx, 0, 0, sy, m_dc.viewportOrg.x - m_dc.windowOrg.x * sx, m_dc.viewportOrg.y - m_dc.windowOrg.y * sy};
  }
  // The order matters: world first, then window to viewport, then reference-device pixels to the
  // target. It is rebuilt on each call, so a state change takes effect at once.
  Affine ToDevice() const { return m_dc.world.Then(Page()).Then(m_playback); }
  PointF Dev(PointF logical) const { return ToDevice().Map(logical); }

  // A cosmetic width ignores the transform and is at least one pixel; a geometric one scales, so
  // width 4 at scale 0.5 gives 2 pixels.
  double PenWidth() const {
    const double scale = ToDevice().Scale();
    return m_dc.pen.cosmetic || m_dc.pen.width <= 1 ? std::max(1.0, m_dc.pen.width * (m_dc.pen.cosmetic ? 1 : scale))
                                                    : m_dc.pen.width * scale;
  }

  void Fill(const std::vector<Outline>& outlines, bool winding) {
    if (!m_dc.brush.null)
      FillOutlines(m_image, outlines, winding ? FillRule::NonZero : FillRule::EvenOdd, m_dc.brush.color, m_dc.clip);
  }
  void Stroke(const std::vector<PointF>& points, bool closed) {
    if (m_dc.pen.null || points.size() < 2) return;
    FillOutlines(m_image, StrokeOutlines(points, closed, PenWidth()), FillRule::NonZero, m_dc.pen.color, m_dc.clip);
  }
  // A closed shape: filled with the brush, outlined with the pen (or added to the path).
  void Shape(Outline device) {
    if (m_inPath) {
      m_path.push_back({std::move(device), true});
      return;
    }
    Fill({device}, true);
    Stroke(device, true);
  }
  void Open(std::vector<PointF> device) {
    if (m_inPath) {
      // The first new point is dropped because it repeats the open figure's end. MOVETOEX to A,
      // then LINETO B and C, arrive as {A}, {A, B} and {B, C} and are joined to A, B, C.
      if (!m_path.empty() && !m_path.back().closed && !device.empty()) {
        auto& pts = m_path.back().points;
        pts.insert(pts.end(), device.begin() + 1, device.end());
      } else {
        m_path.push_back({std::move(device), false});
      }
      return;
    }
    Stroke(device, false);
  }

  // Four mapped corners in order round the box rather than a pixel rectangle, so a rotating or
  // shearing world transform is kept.
  Outline Box(double l, double t, double r, double b) const {
    return {Dev({l, t}), Dev({r, t}), Dev({r, b}), Dev({l, b})};
  }
  // A shape built in logical space around the box, then mapped point by point.
  Outline Mapped(Outline logical) const {
    for (PointF& p : logical) p = Dev(p);
    return logical;
  }

  // Points of a poly record: `count` at `at`, 16-bit or 32-bit pairs.
  std::optional<std::vector<PointF>> Points(size_t at, uint32_t count, bool small) const {
    const size_t each = small ? 4 : 8;
    // The points must lie within both the data and this record, and this is tested before the
    // vector is sized, so a huge count cannot cause a huge allocation.
    if (!m_r.Has(at, size_t(count) * each) || at + size_t(count) * each > m_rec + m_len) return std::nullopt;
    std::vector<PointF> pts(count);
    for (uint32_t i = 0; i < count; ++i) {
      const size_t p = at + i * each;
      pts[i] = small ? PointF{double(m_r.I16(p)), double(m_r.I16(p + 2))}
                     : PointF{double(m_r.I32(p)), double(m_r.I32(p + 4))};
    }
    return pts;
  }

  void Poly(uint32_t type) {
    const bool small = type >= POLYBEZIER16;
    // The 16-bit kinds run in the same order as the 32-bit ones, so one subtraction pairs them:
    // POLYGON16 (86) becomes 86 - 85 + 2 = 3, POLYGON.
    const uint32_t base = small ? type - POLYBEZIER16 + POLYBEZIER : type;
    auto pts = Points(m_rec + 28, m_r.U32(m_rec + 24), small);
    if (!pts || pts->empty()) return;
    // The "to" kinds carry no start point, so the current position goes in front and the code
    // below handles both forms alike.
    if (base == POLYLINETO || base == POLYBEZIERTO) pts->insert(pts->begin(), m_dc.current);
    std::vector<PointF> device;
    if (base == POLYBEZIER || base == POLYBEZIERTO) {
      device.push_back(Dev((*pts)[0]));
      // Each curve takes three more points and starts at the previous one's end. Seven points give
      // two curves; one or two left over at the end are not drawn.
      for (size_t i = 1; i + 2 < pts->size(); i += 3)
        AppendBezier(device, Dev((*pts)[i - 1]), Dev((*pts)[i]), Dev((*pts)[i + 1]), Dev((*pts)[i + 2]));
    } else {
      for (const PointF& p : *pts) device.push_back(Dev(p));
    }
    if (base == POLYLINETO || base == POLYBEZIERTO) m_dc.current = pts->back();
    if (base == POLYGON) Shape(std::move(device));
    else Open(std::move(device));
  }

  void PolyPoly(uint32_t type) {
    const bool small = type == POLYPOLYLINE16 || type == POLYPOLYGON16;
    const bool polygon = type == POLYPOLYGON || type == POLYPOLYGON16;
    const uint32_t parts = m_r.U32(m_rec + 24), total = m_r.U32(m_rec + 28);
    if (!m_r.Has(m_rec + 32, size_t(parts) * 4)) return;
    auto pts = Points(m_rec + 32 + size_t(parts) * 4, total, small);
    if (!pts) return;
    std::vector<Outline> figures;
    size_t next = 0;
    for (uint32_t i = 0; i < parts; ++i) {
      const uint32_t n = m_r.U32(m_rec + 32 + i * 4);
      // next never exceeds the number of points, so the subtraction cannot wrap. A part that asks
      // for more than remain drops the whole record, before anything is drawn.
      if (n > pts->size() - next) return;
      Outline f;
      for (uint32_t k = 0; k < n; ++k) f.push_back(Dev((*pts)[next + k]));
      next += n;
      figures.push_back(std::move(f));
    }
    if (m_inPath) {
      for (auto& f : figures) m_path.push_back({std::move(f), polygon});
      return;
    }
    // The parts are filled in one call so that the fill rule works across them and an inner part
    // can cut a hole; the outlines then go on top.
    if (polygon) Fill(figures, m_dc.winding);
    for (const Outline& f : figures) Stroke(f, polygon);
  }

  // The plain and extended records differ only in offsets and in how a cosmetic pen is told. Of
  // the style only the null pen and the geometric bit are kept, so dashed pens draw solid.
  void CreatePen(bool extended) {
    Object o;
    o.kind = Object::kPen;
    const uint32_t style = m_r.U32(m_rec + (extended ? 28 : 12));
    o.pen.null = (style & PS_STYLE_MASK) == PS_NULL;
    o.pen.width = m_r.I32(m_rec + (extended ? 32 : 16));
    o.pen.cosmetic = extended ? (style & 0x00010000) == 0 : false;  // PS_GEOMETRIC
    if (!extended) o.pen.cosmetic = o.pen.width <= 1;
    o.pen.color = FromColorref(m_r.U32(m_rec + (extended ? 40 : 24)));
    if (extended && m_r.U32(m_rec + 36) == BS_NULL) o.pen.null = true;
    // Assignment replaces whatever the handle held before, so a reused handle needs no
    // DELETEOBJECT first.
    m_objects[m_r.U32(m_rec + 8)] = o;
  }

  void CreateBrush() {
    Object o;
    o.kind = Object::kBrush;
    // A hatched brush is painted solid in its own colour.
    const uint32_t style = m_r.U32(m_rec + 12);
    o.brush.null = style == BS_NULL;
    o.brush.color = FromColorref(m_r.U32(m_rec + 16));
    if (style != BS_SOLID && style != BS_NULL && style != BS_HATCHED) o.brush.color = 0xFF808080u;  // patterns: grey
    m_objects[m_r.U32(m_rec + 8)] = o;
  }

  // Keeps height, weight, slant, underline and strike-out. The record's face name and escapement
  // are not read.
  void CreateFont() {
    Object o;
    o.kind = Object::kFont;
    o.font.height = m_r.I32(m_rec + 12);
    o.font.weight = m_r.I32(m_rec + 28);
    o.font.italic = m_r.At(m_rec + 32)[0] != 0;
    o.font.underline = m_r.At(m_rec + 33)[0] != 0;
    o.font.strikeOut = m_r.At(m_rec + 34)[0] != 0;
    m_objects[m_r.U32(m_rec + 8)] = o;
  }

  void Select(uint32_t handle) {
    // Stock objects are told by a flag bit in the handle and never reach the table. Indexes 0 to 4
    // are the solid brushes, 5 the null brush, 6 to 8 the pens and 10 to 17 the fonts, which all
    // become the default font; others change nothing.
    if (handle & kStockObject) {
      const uint32_t i = handle & ~kStockObject;
      static constexpr uint32_t kBrushes[] = {0xFFFFFFFF, 0xFFC0C0C0, 0xFF808080, 0xFF404040, 0xFF000000};
      if (i <= 4) m_dc.brush = {false, kBrushes[i]};
      else if (i == 5) m_dc.brush.null = true;
      else if (i == 6) m_dc.pen = {false, 1, true, kWhite};
      else if (i == 7) m_dc.pen = {false, 1, true, kBlack};
      else if (i == 8) m_dc.pen.null = true;
      else if (i >= 10 && i <= 17) m_dc.font = TextFont{};
      return;
    }
    const auto it = m_objects.find(handle);
    if (it == m_objects.end()) return;
    // The object is copied into the state, so deleting its handle later leaves the selected pen,
    // brush or font in use.
    if (it->second.kind == Object::kPen) m_dc.pen = it->second.pen;
    else if (it->second.kind == Object::kBrush) m_dc.brush = it->second.brush;
    else if (it->second.kind == Object::kFont) m_dc.font = it->second.font;
  }

  void Transform(bool modify) {
    const Affine x{m_r.F32(m_rec + 8),  m_r.F32(m_rec + 12), m_r.F32(m_rec + 16),
                   m_r.F32(m_rec + 20), m_r.F32(m_rec + 24), m_r.F32(m_rec + 28)};
    if (!modify) {
      m_dc.world = x;
      return;
    }
    // Left puts the new transform before the present one, right puts it after. With a world that
    // adds 10 and a new scale of 2, x = 5 goes to 20 by left and to 30 by right. An unknown mode
    // leaves the world as it is.
    switch (m_r.U32(m_rec + 32)) {
      case MWT_IDENTITY: m_dc.world = Affine{}; break;
      case MWT_LEFTMULTIPLY: m_dc.world = x.Then(m_dc.world); break;
      case MWT_RIGHTMULTIPLY: m_dc.world = m_dc.world.Then(x); break;
      case MWT_SET: m_dc.world = x; break;
    }
  }

  // Fills before stroking so the outline stays on top, and empties the path, so a second drawing
  // record without a new path draws nothing.
  void DrawPath(bool fill, bool stroke) {
    if (fill) {
      std::vector<Outline> outlines;
      for (const Figure& f : m_path) outlines.push_back(f.points);
      Fill(outlines, m_dc.winding);
    }
    if (stroke)
      for (const Figure& f : m_path) Stroke(f.points, f.closed);
    m_path.clear();
  }

  void Text() {
    const size_t text = m_rec + 36;  // the EMRTEXT
    const PointF reference{double(m_r.I32(text)), double(m_r.I32(text + 4))};
    const uint32_t count = m_r.U32(text + 8), offset = m_r.U32(text + 12);
    // The offset counts from the start of the record. Dividing the test this way avoids an
    // overflow, and a string that does not fit in the record is not drawn at all.
    if (count == 0 || offset > m_len || size_t(count) * 2 > m_len - offset) return;
    std::u32string s;
    for (uint32_t i = 0; i < count; ++i) {
      const uint16_t unit = uint16_t(m_r.I16(m_rec + offset + i * 2));
      // Each half of a surrogate pair becomes its own replacement character, so the count of
      // characters equals the count of units.
      s += char32_t(unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);  // pictures do not need the astral planes
    }
    const double scale = ToDevice().Scale();
    CTextFace face(m_dc.font, scale);
    PointF origin = Dev(reference);
    const double width = face.Advance(s);
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so it has to be compared whole and first;
    // otherwise centred text would be set as right-aligned.
    if ((m_dc.textAlign & TA_CENTER) == TA_CENTER) origin.x -= width / 2;
    else if (m_dc.textAlign & TA_RIGHT) origin.x -= width;
    // TA_BASELINE (24) likewise contains TA_BOTTOM (8). The origin ends up on the baseline:
    // unchanged here, moved up by the descent for bottom, moved down by the ascent for top.
    if ((m_dc.textAlign & TA_BASELINE) == TA_BASELINE) {
    } else if (m_dc.textAlign & TA_BOTTOM) {
      origin.y -= face.Descent();
    } else {
      origin.y += face.Ascent();
    }
    face.DrawLine(m_image, origin, s, m_dc.textColor, m_dc.clip);
  }

  // A device-independent bitmap of a record into the logical rectangle (x, y, w, h).
  void Bitmap(double x, double y, double w, double h, size_t bmi, size_t bmiSize, size_t bits, size_t bitsSize) {
    if (bmi > m_len || bmiSize > m_len - bmi || bits > m_len || bitsSize > m_len - bits) return;
    RasterImage picture = DecodeDib({m_r.At(m_rec + bmi), bmiSize}, {m_r.At(m_rec + bits), bitsSize});
    if (picture.Empty()) return;
    const PointF a = Dev({x, y}), b = Dev({x + w, y + h});
    const int l = PixelRound(std::min(a.x, b.x)), t = PixelRound(std::min(a.y, b.y));
    const int r = PixelRound(std::max(a.x, b.x)), btm = PixelRound(std::max(a.y, b.y));
    const bool flipX = b.x < a.x, flipY = b.y < a.y;  // negative extents mirror the picture
    const IntRect dest{l, t, r - l, btm - t};
    const IntRect visible = Intersect(dest, m_dc.clip);
    // Leaving here also means the divisions below never see an empty destination.
    if (visible.Empty()) return;
    // Only the clip's part of the target is drawn, each pixel from its nearest source pixel.
    for (int py = visible.top; py < visible.Bottom(); ++py) {
      // Scaled from the whole destination, not the visible part, so clipping does not shift the
      // picture. With 5 source rows on 10 target rows, row 9 reads 9 * 5 / 10 = 4, or row 0 when
      // flipped.
      int sy = int(int64_t(py - dest.top) * picture.Height() / dest.height);
      if (flipY) sy = picture.Height() - 1 - sy;
      for (int px = visible.left; px < visible.Right(); ++px) {
        int sx = int(int64_t(px - dest.left) * picture.Width() / dest.width);
        if (flipX) sx = picture.Width() - 1 - sx;
        m_image.Row(py)[px] = picture.Pixel(sx, sy);
      }
    }
  }

  void ClipRect() {
    const PointF a = Dev({double(m_r.I32(m_rec + 8)), double(m_r.I32(m_rec + 12))});
    const PointF b = Dev({double(m_r.I32(m_rec + 16)), double(m_r.I32(m_rec + 20))});
    // The mapping may swap the corners, as a negative scale does, so they are sorted before the
    // size is taken.
    const int l = PixelRound(std::min(a.x, b.x)), t = PixelRound(std::min(a.y, b.y));
    const int r = PixelRound(std::max(a.x, b.x)), btm = PixelRound(std::max(a.y, b.y));
    m_dc.clip = Intersect(m_dc.clip, {l, t, r - l, btm - t});
  }

  // False for a record kind this player does not know.
  bool Record(uint32_t type) {
    const auto i32 = [&](size_t at) { return double(m_r.I32(m_rec + at)); };
    switch (type) {
      case HEADER: return true;
      case POLYBEZIER:
      case POLYGON:
      case POLYLINE:
      case POLYBEZIERTO:
      case POLYLINETO:
      case POLYBEZIER16:
      case POLYGON16:
      case POLYLINE16:
      case POLYBEZIERTO16:
      case POLYLINETO16: Poly(type); return true;
      case POLYPOLYLINE:
      case POLYPOLYGON:
      case POLYPOLYLINE16:
      case POLYPOLYGON16: PolyPoly(type); return true;
      case SETWINDOWEXTEX: m_dc.windowExt = {i32(8), i32(12)}; return true;
      case SETWINDOWORGEX: m_dc.windowOrg = {i32(8), i32(12)}; return true;
      case SETVIEWPORTEXTEX: m_dc.viewportExt = {i32(8), i32(12)}; return true;
      case SETVIEWPORTORGEX: m_dc.viewportOrg = {i32(8), i32(12)}; return true;
      case SETMAPMODE: m_dc.mapMode = m_r.U32(m_rec + 8); return true;
      case SETPOLYFILLMODE: m_dc.winding = m_r.U32(m_rec + 8) == WINDING; return true;
      case SETTEXTALIGN: m_dc.textAlign = m_r.U32(m_rec + 8); return true;
      case SETTEXTCOLOR: m_dc.textColor = FromColorref(m_r.U32(m_rec + 8)); return true;
      case SETBKMODE:
      case SETBKCOLOR:
      case SETBRUSHORGEX:
      case SETMAPPERFLAGS:
      case SETROP2:
      case SETSTRETCHBLTMODE:
      case SETMITERLIMIT:
      case GDICOMMENT:
      case SELECTPALETTE:
      case CREATEPALETTE:
      case REALIZEPALETTE:
      case SETICMMODE:
      case SETLAYOUT: return true;  // no effect on what these pictures show
      case MOVETOEX:
        m_dc.current = {i32(8), i32(12)};
        // Begins a new figure at once; if nothing follows, its single point is too short for
        // Stroke to draw.
        if (m_inPath) m_path.push_back({{Dev(m_dc.current)}, false});
        return true;
      case LINETO: {
        const PointF to{i32(8), i32(12)};
        Open({Dev(m_dc.current), Dev(to)});
        m_dc.current = to;
        return true;
      }
      case INTERSECTCLIPRECT: ClipRect(); return true;
      case EXTSELECTCLIPRGN:
        if (m_r.U32(m_rec + 8) == 0) m_dc.clip = Intersect(m_target, m_image.Rect());  // no region: clipping off
        return true;
      case SAVEDC: m_saved.push_back(m_dc); return true;
      case RESTOREDC: {
        const int32_t which = m_r.I32(m_rec + 8);
        // Negative numbers count back from the latest save, positive ones from the first. With
        // three saves, -1 gives index 2 and 1 gives index 0. The restored state and those saved
        // after it are dropped; an index out of range changes nothing.
        const int64_t index = which < 0 ? int64_t(m_saved.size()) + which : int64_t(which) - 1;
        if (index >= 0 && index < int64_t(m_saved.size())) {
          m_dc = m_saved[size_t(index)];
          m_saved.resize(size_t(index));
        }
        return true;
      }
      case SETWORLDTRANSFORM: Transform(false); return true;
      case MODIFYWORLDTRANSFORM: Transform(true); return true;
      case SELECTOBJECT: Select(m_r.U32(m_rec + 8)); return true;
      case CREATEPEN: CreatePen(false); return true;
      case EXTCREATEPEN: CreatePen(true); return true;
      case CREATEBRUSHINDIRECT: CreateBrush(); return true;
      case EXTCREATEFONTINDIRECTW: CreateFont(); return true;
      case DELETEOBJECT: m_objects.erase(m_r.U32(m_rec + 8)); return true;
      case RECTANGLE: Shape(Box(i32(8), i32(12), i32(16), i32(20))); return true;
      case ELLIPSE: Shape(Mapped(EllipseOutline(i32(8), i32(12), i32(16), i32(20)))); return true;
      case ROUNDRECT: Shape(Mapped(RoundRectOutline(i32(8), i32(12), i32(16), i32(20), i32(24), i32(28)))); return true;
      case BEGINPATH: m_inPath = true, m_path.clear(); return true;
      // Only stops the collecting; the figures stay until a fill or stroke record uses them or a
      // new path begins.
      case ENDPATH: m_inPath = false; return true;
      case CLOSEFIGURE:
        if (!m_path.empty()) m_path.back().closed = true;
        return true;
      case FILLPATH: DrawPath(true, false); return true;
      case STROKEANDFILLPATH: DrawPath(true, true); return true;
      case STROKEPATH: DrawPath(false, true); return true;
      case EXTTEXTOUTW: Text(); return true;
      case STRETCHDIBITS:
        Bitmap(i32(24), i32(28), i32(72), i32(76), m_r.U32(m_rec + 48), m_r.U32(m_rec + 52), m_r.U32(m_rec + 56),
               m_r.U32(m_rec + 60));
        return true;
      case BITBLT:
        // A zero bitmap header size marks the record as having no source.
        if (m_r.U32(m_rec + 88) == 0) {  // no source: a fill with the brush (PATCOPY)
          const double x = i32(24), y = i32(28);
          if (!m_dc.brush.null)
            FillOutlines(m_image, {Box(x, y, x + i32(32), y + i32(36))}, FillRule::NonZero, m_dc.brush.color,
                         m_dc.clip);
        } else {
          Bitmap(i32(24), i32(28), i32(32), i32(36), m_r.U32(m_rec + 84), m_r.U32(m_rec + 88), m_r.U32(m_rec + 92),
                 m_r.U32(m_rec + 96));
        }
        return true;
      default: return false;
    }
  }

  RasterImage& m_image;
  IntRect m_target;
  CReader m_r;
  size_t m_size;
  // Offset and whole length of the current record; field offsets in the methods count from m_rec.
  size_t m_rec = 0, m_len = 0;  // the record being played
  Affine m_playback;
  DcState m_dc;
  // The object table and the path lie outside DcState, so RESTOREDC does not bring back deleted
  // objects or earlier figures.
  std::vector<DcState> m_saved;
  std::map<uint32_t, Object> m_objects;
  bool m_inPath = false;
  std::vector<Figure> m_path;
};

}  // namespace

bool EmfPictureSize(std::span<const uint8_t> emf, int& width, int& height) {
  const CReader r(emf.data(), emf.size());
  if (!HeaderOk(r, emf.size())) return false;
  // The bounds include both edges, so 0 and 199 give 200. The 64-bit arithmetic keeps extreme
  // edges from overflowing.
  const int64_t w = int64_t(r.I32(16)) - r.I32(8) + 1, h = int64_t(r.I32(20)) - r.I32(12) + 1;
  // Sizes above 4096 a side are refused too, and the outputs are then left untouched.
  if (w <= 0 || h <= 0 || w > 4096 || h > 4096) return false;
  width = int(w), height = int(h);
  return true;
}

EmfReport RenderEmf(RasterImage& image, const IntRect& target, std::span<const uint8_t> emf) {
  return CEmfPlayer(image, target, emf).Play();
}

}  // namespace parcelon::show
