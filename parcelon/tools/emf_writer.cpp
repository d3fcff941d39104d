/*
 * Builds an Enhanced Metafile in memory as a sequence of records made of 32-bit words. Drawing
 * calls turn their arguments into words and hand them to Record, which appends them and keeps the
 * count; Finish then adds the end record and puts in front a header holding the totals. The
 * current brush, pen and font each have a handle slot, and all three draw new numbers from one
 * counter. Records play back in call order, so pens, brushes and transforms must be set before the
 * shapes that use them.
 */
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
constexpr uint32_t EMR_POLYLINE16 = 87;
constexpr uint32_t EMR_POLYBEZIER16 = 85;
constexpr uint32_t EMR_SETBKMODE = 18;
constexpr uint32_t EMR_SETTEXTCOLOR = 24;
constexpr uint32_t EMR_MOVETOEX = 27;
constexpr uint32_t EMR_LINETO = 54;
constexpr uint32_t EMR_SAVEDC = 33;
constexpr uint32_t EMR_RESTOREDC = 34;
constexpr uint32_t EMR_SETWORLDTRANSFORM = 35;
constexpr uint32_t EMR_BEGINPATH = 59;
constexpr uint32_t EMR_ENDPATH = 60;
constexpr uint32_t EMR_CLOSEFIGURE = 61;
constexpr uint32_t EMR_FILLPATH = 62;
constexpr uint32_t EMR_STROKEANDFILLPATH = 63;
constexpr uint32_t EMR_STROKEPATH = 64;
constexpr uint32_t EMR_STRETCHDIBITS = 81;
constexpr uint32_t EMR_EXTCREATEFONTINDIRECTW = 82;
constexpr uint32_t EMR_EXTTEXTOUTW = 84;
constexpr uint32_t kNullBrush = 0x80000005, kNullPen = 0x80000008;  // stock objects
constexpr uint32_t kTransparent = 1;                                // background mode
constexpr uint32_t kSourceCopy = 0x00CC0020;
constexpr uint32_t kSignature = 0x464D4520;  // " EMF"

// The word is copied as it lies in memory, so the little-endian layout of the file relies on a
// little-endian machine.
void Append(QByteArray& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }
// Going through int32_t keeps negative values in two's complement: -1 becomes 0xFFFFFFFF.
uint32_t Box(int v) { return uint32_t(int32_t(v)); }
// QRect's right is left + width - 1, so QRect(20, 10, 160, 120) gives 20, 10, 179, 129. A default
// QRect gives 0, 0, -1, -1, which the records below use as empty bounds.
std::vector<uint32_t> RectWords(const QRect& r) {
  return {Box(r.left()), Box(r.top()), Box(r.right()), Box(r.bottom())};  // inclusive bounds
}

// Keeps the bit pattern instead of converting the number: 1.0f becomes 0x3F800000, not 1.
uint32_t Float(float f) {
  uint32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

// Bytes as little-endian words, the last one padded with zeros.
void AppendBytes(std::vector<uint32_t>& words, const QByteArray& bytes) {
  for (qsizetype i = 0; i < bytes.size(); i += 4) {
    uint32_t w = 0;
    // The last round copies only what is left: five bytes give two words, the second with one data
    // byte and three zeros.
    std::memcpy(&w, bytes.constData() + i, size_t(std::min<qsizetype>(4, bytes.size() - i)));
    words.push_back(w);
  }
}

// Common body of the 16-bit point records: bounds, count, packed points. Each point joins the
// bounds as a 1 × 1 rectangle, since a rectangle of zero size would be ignored by the union.
std::vector<uint32_t> PointWords(const std::vector<QPoint>& points) {
  QRect bounds;
  for (const QPoint& p : points) bounds |= QRect(p, QSize(1, 1));
  std::vector<uint32_t> words = RectWords(bounds);
  words.push_back(uint32_t(points.size()));
  // x takes the low half and y the high half: (100, 112) becomes 0x00700064. The uint16_t cast
  // stops a negative x from filling y's half with ones; coordinates must fit in 16 signed bits.
  for (const QPoint& p : points)  // POINTS: two 16-bit coordinates per point
    words.push_back(uint16_t(p.x()) | (uint32_t(uint16_t(p.y())) << 16));
  return words;
}

}  // namespace

CEmfWriter::CEmfWriter(int width, int height) : m_width(width), m_height(height) {}

// The size field counts the type and size words too, so a rectangle with four words takes 8 + 16 =
// 24 bytes. Whole words keep each record's length a multiple of four.
void CEmfWriter::Record(uint32_t type, const std::vector<uint32_t>& words) {
  Append(m_records, type);
  Append(m_records, uint32_t(8 + 4 * words.size()));
  for (uint32_t w : words) Append(m_records, w);
  ++m_recordCount;
}

void CEmfWriter::Select(uint32_t handle) { Record(EMR_SELECTOBJECT, {handle}); }

// Puts a fresh handle in the slot and returns the previous one, 0 meaning there was none. Numbers
// are not reused after deletion, so m_nextHandle also gives the size of the handle table that
// Finish writes.
uint32_t CEmfWriter::NewHandle(uint32_t& slot) {
  const uint32_t old = slot;
  slot = m_nextHandle++;
  return old;
}

void CEmfWriter::SetBrush(uint32_t color) {
  const uint32_t old = NewHandle(m_brushSlot);
  Record(EMR_CREATEBRUSHINDIRECT, {m_brushSlot, 0 /* BS_SOLID */, color, 0});
  // The new brush is selected before the old one is deleted, because GDI objects must not be
  // deleted while selected. SetPen and Text keep the same order.
  Select(m_brushSlot);
  if (old) Record(EMR_DELETEOBJECT, {old});
}

void CEmfWriter::SetPen(uint32_t color, int width) {
  const uint32_t old = NewHandle(m_penSlot);
  // The pen width is stored as a point whose y is unused, hence the 0 between width and colour.
  Record(EMR_CREATEPEN, {m_penSlot, 0 /* PS_SOLID */, Box(width), 0, color});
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

void CEmfWriter::Polygon(const std::vector<QPoint>& points) { Record(EMR_POLYGON16, PointWords(points)); }
void CEmfWriter::Polyline(const std::vector<QPoint>& points) { Record(EMR_POLYLINE16, PointWords(points)); }
void CEmfWriter::PolyBezier(const std::vector<QPoint>& points) { Record(EMR_POLYBEZIER16, PointWords(points)); }
// Stock objects need no create record. The slot keeps its handle, so the next SetBrush still
// deletes the brush made earlier.
void CEmfWriter::NullBrush() { Select(kNullBrush); }
void CEmfWriter::NullPen() { Select(kNullPen); }

void CEmfWriter::Path(const std::vector<QPoint>& points, bool closed, PathUse use) {
  // Without a first point there is nowhere to start the figure, so no record is written at all.
  if (points.empty()) return;
  Record(EMR_BEGINPATH, {});
  // Sets the current position from which the first line starts; the remaining points each add one
  // line.
  Record(EMR_MOVETOEX, {Box(points[0].x()), Box(points[0].y())});
  for (size_t i = 1; i < points.size(); ++i) Record(EMR_LINETO, {Box(points[i].x()), Box(points[i].y())});
  if (closed) Record(EMR_CLOSEFIGURE, {});
  // The path must be ended before it can be filled or stroked, so the drawing record comes after
  // this one.
  Record(EMR_ENDPATH, {});
  const QRect none;
  const uint32_t type = use == PathUse::Fill     ? EMR_FILLPATH
                        : use == PathUse::Stroke ? EMR_STROKEPATH
                                                 : EMR_STROKEANDFILLPATH;
  Record(type, RectWords(none));
}

void CEmfWriter::SetWorldTransform(float m11, float m12, float m21, float m22, float dx, float dy) {
  Record(EMR_SETWORLDTRANSFORM, {Float(m11), Float(m12), Float(m21), Float(m22), Float(dx), Float(dy)});
}

void CEmfWriter::SaveDC() { Record(EMR_SAVEDC, {}); }
// -1 means the most recently saved state, so SaveDC and RestoreDC calls nest like a stack.
void CEmfWriter::RestoreDC() { Record(EMR_RESTOREDC, {Box(-1)}); }

void CEmfWriter::Text(QPoint at, const QString& text, int height, int weight, uint32_t color) {
  // LOGFONTW: height, width, escapement, orientation, weight, then eight bytes of flags and
  // the 32-character face name.
  const uint32_t old = NewHandle(m_fontSlot);
  std::vector<uint32_t> font = {m_fontSlot, Box(height), 0, 0, 0, Box(weight), 0, 0};
  // 32 UTF-16 units. The name fills ten bytes, and the zeros after it terminate it.
  QByteArray face(64, 0);
  const QString name = QStringLiteral("Arial");
  std::memcpy(face.data(), name.utf16(), size_t(name.size()) * 2);
  AppendBytes(font, face);
  Record(EMR_EXTCREATEFONTINDIRECTW, font);
  Select(m_fontSlot);
  if (old) Record(EMR_DELETEOBJECT, {old});
  Record(EMR_SETBKMODE, {kTransparent});
  Record(EMR_SETTEXTCOLOR, {color});
  // Bounds, graphics mode, scales, then the text record: reference point, length, string
  // offset, options, rectangle, offset of the advances; the string and the advances follow.
  const uint32_t count = uint32_t(text.size());
  // Offsets count from the start of the record: 8 bytes of type and size plus 17 words make 76.
  // Three characters take 6 bytes, padded to 8, so the advances start at 84.
  const uint32_t stringAt = 76, stringBytes = (count * 2 + 3) & ~3u, advancesAt = stringAt + stringBytes;
  std::vector<uint32_t> words = RectWords(QRect());
  words.insert(words.end(), {1 /* GM_COMPATIBLE */, Float(1), Float(1), Box(at.x()), Box(at.y()), count, stringAt, 0});
  for (uint32_t v : RectWords(QRect())) words.push_back(v);
  words.push_back(advancesAt);
  QByteArray utf16(qsizetype(stringBytes), 0);
  std::memcpy(utf16.data(), text.utf16(), size_t(count) * 2);
  AppendBytes(words, utf16);
  // One equal advance for each UTF-16 unit, not measured per letter: a height of 20 gives 12. The
  // absolute value is needed because a LOGFONT height may be negative.
  for (uint32_t i = 0; i < count; ++i) words.push_back(uint32_t(std::abs(height) * 6 / 10));  // about Arial's
  Record(EMR_EXTTEXTOUTW, words);
}

void CEmfWriter::StretchBitmap(const QRect& target, int width, int height, const std::vector<uint32_t>& pixels) {
  // Bitmap rows are padded to four bytes: a width of 5 needs 15 bytes and gets a stride of 16.
  const uint32_t stride = uint32_t(width * 3 + 3) & ~3u;
  QByteArray bits(qsizetype(stride) * height, 0);
  for (int y = 0; y < height; ++y)  // rows bottom-up, blue green red
    for (int x = 0; x < width; ++x) {
      // Output row 0 takes the last input row, since a positive height in the bitmap header means
      // bottom-up storage. The vector must hold at least width * height pixels.
      const uint32_t p = pixels[size_t((height - 1 - y) * width + x)];
      char* d = bits.data() + y * stride + x * 3;
      d[0] = char(p & 0xFF), d[1] = char((p >> 8) & 0xFF), d[2] = char((p >> 16) & 0xFF);
    }
  // The header offset is 8 bytes of type and size, 16 of bounds and 14 words of fields, 80 in all;
  // the pixels follow the 40-byte bitmap header at 120.
  const uint32_t infoAt = 80, infoSize = 40, bitsAt = infoAt + infoSize;
  std::vector<uint32_t> words = RectWords(target);
  words.insert(words.end(),
               {Box(target.left()), Box(target.top()), 0, 0, Box(width), Box(height), infoAt, infoSize, bitsAt,
                uint32_t(bits.size()), 0 /* DIB_RGB_COLORS */, kSourceCopy, Box(target.width()), Box(target.height())});
  // The fourth word packs two 16-bit fields: one plane in the low half, 24 bits per pixel in the
  // high half.
  words.insert(words.end(),
               {infoSize, Box(width), Box(height), 1u | (24u << 16), 0, uint32_t(bits.size()), 0, 0, 0, 0});
  AppendBytes(words, bits);
  Record(EMR_STRETCHDIBITS, words);
}

// Works on a copy of the records, so the writer itself is unchanged and the end record is not
// added to it.
QByteArray CEmfWriter::Finish() {
  QByteArray records = m_records;
  Append(records, EMR_EOF);
  Append(records, 20);
  Append(records, 0);   // no palette entries
  Append(records, 16);  // offset of the (empty) palette
  Append(records, 20);  // size of this record, repeated at its end
  // The header below is 27 words long; adding or removing a field there means changing this
  // number.
  const uint32_t headerSize = 108;
  QByteArray header;
  Append(header, EMR_HEADER);
  Append(header, headerSize);
  // A width of 200 gives a right bound of 199, and the frame ends at 199 * 2540 / 96 = 5265 after
  // integer division.
  for (uint32_t w : RectWords(QRect(0, 0, m_width, m_height))) Append(header, w);
  // Frame in 0.01 mm at 96 pixels per inch: 2540 / 96 per pixel.
  for (int v : {0, 0, (m_width - 1) * 2540 / 96, (m_height - 1) * 2540 / 96}) Append(header, Box(v));
  Append(header, kSignature);
  Append(header, 0x10000);  // version
  Append(header, uint32_t(headerSize + records.size()));
  // The two extra records are the header and the end record, which do not pass through Record.
  Append(header, m_recordCount + 2);
  Append(header, m_nextHandle);  // handles including slot 0 (the low half; reserved half 0)
  Append(header, 0);             // description length
  Append(header, 0);             // description offset
  Append(header, 0);             // palette entries
  for (int v : {1024, 768, 271, 203}) Append(header, Box(v));  // device pixels and millimetres
  Append(header, 0);                                           // pixel format size
  Append(header, 0);                                           // pixel format offset
  Append(header, 0);                                           // no OpenGL
  for (int v : {271000, 203000}) Append(header, Box(v));       // micrometres
  return header + records;
}

}  // namespace parcelon
