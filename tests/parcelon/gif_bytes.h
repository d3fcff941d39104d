/*
 * Builds GIF data piece by piece as byte arrays to be joined in file order: Screen(), then an
 * optional Gce() before an Image(). Image() takes pixels the whole way, through LzwEncode() and
 * BitPacker into SubBlocks(). For broken streams, ImageHeader(), PackCodes() and unterminated
 * sub-blocks can be joined by hand. No builder here writes the closing trailer byte.
 */
#pragma once
// Small GIF files made in code: screens, tables, frames and LZW streams, including the
// broken kinds a decoder must survive.
#include <QByteArray>
#include <map>
#include <vector>

namespace parceltest {

inline QByteArray U16(int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); }

inline QByteArray Table(int entries) {
  QByteArray t;
  for (int i = 0; i < entries; ++i) t += char((i * 37) & 255), t += char((i * 91) & 255), t += char((i * 13) & 255);
  return t;
}

// tableBits 0: no global table.
inline QByteArray Screen(int w, int h, int tableBits, const char* version = "89a") {
  QByteArray b = QByteArray("GIF") + version + U16(w) + U16(h);
  // The top four bits flag the table and 8-bit colour; the low three hold its size, so 2 bits give
  // 0xF1 and 4 entries.
  b += char(tableBits ? 0xF0 | (tableBits - 1) : 0);
  b += char(0);
  b += char(0);
  if (tableBits) b += Table(1 << tableBits);
  return b;
}

inline QByteArray Gce(int delay, int transparent = -1, int disposal = 0) {
  QByteArray b("\x21\xF9\x04", 3);
  b += char((disposal << 2) | (transparent >= 0 ? 1 : 0));
  b += U16(delay);
  b += char(transparent >= 0 ? transparent : 0);
  b += char(0);
  return b;
}

inline QByteArray SubBlocks(const QByteArray& data, bool terminate = true) {
  QByteArray b;
  // 300 bytes become blocks of 255 and 45, then the zero block.
  for (int i = 0; i < data.size(); i += 255) {
    QByteArray part = data.mid(i, 255);
    b += char(part.size());
    b += part;
  }
  if (terminate) b += char(0);
  return b;
}

class BitPacker {
 public:
  // Lowest bits first; the code must fit in width bits, or it spills into the next one. Fewer than
  // 8 bits wait between calls, so 12 more fit the accumulator.
  void Put(int code, int width) {
    m_acc |= uint32_t(code) << m_bits;
    m_bits += width;
    while (m_bits >= 8) {
      m_out += char(m_acc & 0xFF);
      m_acc >>= 8;
      m_bits -= 8;
    }
  }
  QByteArray Done() {
    if (m_bits) m_out += char(m_acc & 0xFF);
    return m_out;
  }

 private:
  QByteArray m_out;
  uint32_t m_acc = 0;
  int m_bits = 0;
};

// A real LZW encoder. deferredClear: at 4096 entries keep going without a CLEAR.
inline QByteArray LzwEncode(const std::vector<int>& pixels, int mcs, bool deferredClear = false) {
  const int clear = 1 << mcs, eoi = clear + 1;
  BitPacker out;
  int width = mcs + 1, next = eoi + 1;
  std::map<std::pair<int, int>, int> table;
  out.Put(clear, width);
  int cur = -1;
  for (int p : pixels) {
    if (cur < 0) {
      cur = p;
      continue;
    }
    auto it = table.find({cur, p});
    if (it != table.end()) {
      cur = it->second;
      continue;
    }
    out.Put(cur, width);
    if (next < 4096) {
      table[{cur, p}] = next++;
      // The test is > where PackCodes() has >=, as this table runs one entry ahead of a decoder's.
      // With mcs 2, entries 6, 7 and 8 are made at 3 bits, and both functions go to 4 bits after
      // the third code.
      if (next > (1 << width) && width < 12) ++width;
    } else if (!deferredClear) {
      // The CLEAR itself still goes out at the old width.
      out.Put(clear, width);
      table.clear();
      next = eoi + 1;
      width = mcs + 1;
    }
    cur = p;
  }
  if (cur >= 0) out.Put(cur, width);
  out.Put(eoi, width);
  return out.Done();
}

// Raw codes with the widths a decoder will expect, for streams that break the rules.
inline QByteArray PackCodes(int mcs, const std::vector<int>& codes) {
  const int clear = 1 << mcs, eoi = clear + 1;
  BitPacker out;
  int width = mcs + 1, next = eoi + 1;
  bool havePrev = false;
  for (int c : codes) {
    out.Put(c, width);
    if (c == clear) {
      width = mcs + 1, next = eoi + 1, havePrev = false;
      continue;
    }
    if (c == eoi) break;
    // The first code after a CLEAR has no predecessor and makes no entry.
    if (havePrev && next < 4096) ++next;
    if (next >= (1 << width) && width < 12) ++width;
    havePrev = true;
  }
  return out.Done();
}

inline QByteArray ImageHeader(int w, int h, int x = 0, int y = 0, int flags = 0) {
  return QByteArray(1, ',') + U16(x) + U16(y) + U16(w) + U16(h) + char(flags);
}

// pixels in display order; interlaced frames are stored in pass order.
inline QByteArray Image(int w, int h, std::vector<int> pixels, int localBits = 0, bool interlace = false, int mcs = 0) {
  int flags = (interlace ? 0x40 : 0) | (localBits ? 0x80 | (localBits - 1) : 0);
  // The LZW code size in a GIF starts at 2, even for a two-colour table.
  if (!mcs) mcs = std::max(2, localBits);
  QByteArray b = ImageHeader(w, h, 0, 0, flags);
  if (localBits) b += Table(1 << localBits);
  if (interlace) {
    std::vector<int> order, stored;
    // Eight rows are stored as 0, 4, 2, 6, 1, 3, 5, 7.
    for (int start : {0, 4, 2, 1})
      for (int r = start; r < h; r += (start == 0 ? 8 : start == 4 ? 8 : start == 2 ? 4 : 2)) order.push_back(r);
    for (int r : order)
      for (int x = 0; x < w; ++x) stored.push_back(pixels[size_t(r * w + x)]);
    pixels = stored;
  }
  return b + char(mcs) + SubBlocks(LzwEncode(pixels, mcs));
}

// For LzwEncode() modulo must not exceed 1 << mcs, or a pixel value would read as the CLEAR code.
inline std::vector<int> Ramp(int count, int modulo) {
  std::vector<int> v(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) v[size_t(i)] = i % modulo;
  return v;
}

}  // namespace parceltest
