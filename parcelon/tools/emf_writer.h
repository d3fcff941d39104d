#pragma once
// A small Enhanced Metafile writer: header, solid brushes and pens, rectangles, rounded
// rectangles, ellipses and polygons, end record. Enough to draw our own style pictures.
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
  void SetBrush(uint32_t colour);
  void SetPen(uint32_t colour, int width);
  void Rectangle(const QRect& r);
  void RoundRect(const QRect& r, int cornerWidth, int cornerHeight);
  void Ellipse(const QRect& r);
  void Polygon(const std::vector<QPoint>& points);

  QByteArray Finish();  // the whole file: header with totals, records, EOF

 private:
  void Record(uint32_t type, const std::vector<uint32_t>& words);
  void Select(uint32_t handle);
  uint32_t NewHandle(uint32_t& slot);

  int m_width, m_height;
  QByteArray m_records;
  uint32_t m_recordCount = 0;
  uint32_t m_brushSlot = 0, m_penSlot = 0;
  uint32_t m_nextHandle = 1;  // handle 0 is the metafile itself
};

}  // namespace parcelon
