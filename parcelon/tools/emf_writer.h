#pragma once
// A small Enhanced Metafile writer: header, solid and null brushes and pens, rectangles,
// rounded rectangles, ellipses, polygons, polylines, Bézier curves, paths, world transforms,
// saved states, text and 24-bit bitmaps, end record. Enough to draw our own style pictures
// and the test pictures of our metafile player.
#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

namespace parcelon {

class CEmfWriter {
 public:
  // Picture bounds in device pixels; the frame is given from them at 96 pixels per inch.
  CEmfWriter(int width, int height);

  // Colours are 0x00BBGGRR. Each call creates the object, selects it and deletes the old one.
  void SetBrush(uint32_t color);
  void SetPen(uint32_t color, int width);
  void Rectangle(const QRect& r);
  void RoundRect(const QRect& r, int cornerWidth, int cornerHeight);
  void Ellipse(const QRect& r);
  void Polygon(const std::vector<QPoint>& points);
  void Polyline(const std::vector<QPoint>& points);
  // The first point, then three for each curve (two control points and the end).
  void PolyBezier(const std::vector<QPoint>& points);
  void NullBrush();
  void NullPen();
  // A path: BeginPath, a figure of lines through `points` (closed when asked), EndPath, then
  // FillPath, StrokePath or StrokeAndFillPath.
  enum class PathUse { Fill, Stroke, StrokeAndFill };
  void Path(const std::vector<QPoint>& points, bool closed, PathUse use);
  // XFORM values as SetWorldTransform takes them (m11, m12, m21, m22, dx, dy).
  void SetWorldTransform(float m11, float m12, float m21, float m22, float dx, float dy);
  void SaveDC();
  void RestoreDC();
  // Text at `at` (the top left of its cell) in Arial of `height` (LOGFONT height) and `colour`.
  void Text(QPoint at, const QString& text, int height, int weight, uint32_t color);
  // A bitmap of `width` × `height` 0x00RRGGBB pixels, rows top down, stretched to `target`.
  void StretchBitmap(const QRect& target, int width, int height, const std::vector<uint32_t>& pixels);

  QByteArray Finish();  // the whole file: header with totals, records, EOF

 private:
  void Record(uint32_t type, const std::vector<uint32_t>& words);
  void Select(uint32_t handle);
  uint32_t NewHandle(uint32_t& slot);

  int m_width, m_height;
  QByteArray m_records;
  uint32_t m_recordCount = 0;
  uint32_t m_brushSlot = 0, m_penSlot = 0, m_fontSlot = 0;
  uint32_t m_nextHandle = 1;  // handle 0 is the metafile itself
};

}  // namespace parcelon
