#include "parcelon/tools/emf_writer.h"

#include <cstring>

namespace parcelon {
namespace {

// Record types of the Enhanced Metafile format.
constexpr uint32_t EMR_HEADER = 1;
constexpr uint32_t EMR_EOF = 14;
constexpr uint32_t EMR_SELECTOBJECT = 37;
constexpr uint32_t EMR_CREATEPEN = 38;
constexpr uint32_t EMR_CREATEBRUSHINDIRECT = 39;
constexpr uint32_t EMR_DELETEOBJECT = 40;
constexpr uint32_t EMR_ELLIPSE = 42;
constexpr uint32_t EMR_RECTANGLE = 43;
constexpr uint32_t EMR_ROUNDRECT = 44;
constexpr uint32_t EMR_POLYGON16 = 86;
constexpr uint32_t kSignature = 0x464D4520;  // " EMF"

void Append(QByteArray& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
uint32_t Box(int v) { return uint32_t(int32_t(v)); }
std::vector<uint32_t> RectWords(const QRect& r) {
  return {Box(r.left()), Box(r.top()), Box(r.right()), Box(r.bottom())};  // inclusive bounds
}

}  // namespace

CEmfWriter::CEmfWriter(int width, int height) : m_width(width), m_height(height) {}

void CEmfWriter::Record(uint32_t type, const std::vector<uint32_t>& words) {
  Append(m_records, type);
  Append(m_records, uint32_t(8 + 4 * words.size()));
  for (uint32_t w : words) Append(m_records, w);
  ++m_recordCount;
}

void CEmfWriter::Select(uint32_t handle) { Record(EMR_SELECTOBJECT, {handle}); }

uint32_t CEmfWriter::NewHandle(uint32_t& slot) {
  const uint32_t old = slot;
  slot = m_nextHandle++;
  return old;
}

void CEmfWriter::SetBrush(uint32_t colour) {
  const uint32_t old = NewHandle(m_brushSlot);
  Record(EMR_CREATEBRUSHINDIRECT, {m_brushSlot, 0 /* BS_SOLID */, colour, 0});
  Select(m_brushSlot);
  if (old) Record(EMR_DELETEOBJECT, {old});
}

void CEmfWriter::SetPen(uint32_t colour, int width) {
  const uint32_t old = NewHandle(m_penSlot);
  Record(EMR_CREATEPEN, {m_penSlot, 0 /* PS_SOLID */, Box(width), 0, colour});
  Select(m_penSlot);
  if (old) Record(EMR_DELETEOBJECT, {old});
}

void CEmfWriter::Rectangle(const QRect& r) { Record(EMR_RECTANGLE, RectWords(r)); }

void CEmfWriter::RoundRect(const QRect& r, int cornerWidth, int cornerHeight) {
  std::vector<uint32_t> words = RectWords(r);
  words.push_back(Box(cornerWidth));
  words.push_back(Box(cornerHeight));
  Record(EMR_ROUNDRECT, words);
}

void CEmfWriter::Ellipse(const QRect& r) { Record(EMR_ELLIPSE, RectWords(r)); }

void CEmfWriter::Polygon(const std::vector<QPoint>& points) {
  QRect bounds;
  for (const QPoint& p : points) bounds |= QRect(p, QSize(1, 1));
  std::vector<uint32_t> words = RectWords(bounds);
  words.push_back(uint32_t(points.size()));
  for (const QPoint& p : points)  // POINTS: two 16-bit coordinates per point
    words.push_back(uint16_t(p.x()) | (uint32_t(uint16_t(p.y())) << 16));
  Record(EMR_POLYGON16, words);
}

QByteArray CEmfWriter::Finish() {
  QByteArray records = m_records;
  Append(records, EMR_EOF);
  Append(records, 20);
  Append(records, 0);   // no palette entries
  Append(records, 16);  // offset of the (empty) palette
  Append(records, 20);  // size of this record, repeated at its end
  const uint32_t headerSize = 108;
  QByteArray header;
  Append(header, EMR_HEADER);
  Append(header, headerSize);
  for (uint32_t w : RectWords(QRect(0, 0, m_width, m_height))) Append(header, w);
  // Frame in 0.01 mm at 96 pixels per inch: 2540 / 96 per pixel.
  for (int v : {0, 0, (m_width - 1) * 2540 / 96, (m_height - 1) * 2540 / 96}) Append(header, Box(v));
  Append(header, kSignature);
  Append(header, 0x10000);  // version
  Append(header, uint32_t(headerSize + records.size()));
  Append(header, m_recordCount + 2);
  Append(header, m_nextHandle);  // handles including slot 0 (the low half; reserved half 0)
  Append(header, 0);             // description length
  Append(header, 0);             // description offset
  Append(header, 0);             // palette entries
  for (int v : {1024, 768, 271, 203}) Append(header, Box(v));  // device pixels and millimetres
  Append(header, 0);             // pixel format size
  Append(header, 0);             // pixel format offset
  Append(header, 0);             // no OpenGL
  for (int v : {271000, 203000}) Append(header, Box(v));  // micrometres
  return header + records;
}

}  // namespace parcelon
