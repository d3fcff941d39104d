/*
 * Builds GIF files as byte strings that a test joins in file order: Screen, then extensions and
 * Image blocks, with Gif adding the trailer. Image sends its pixels through Lzw, which packs its
 * codes with BitPacker, and SubBlocks cuts the result into length-prefixed pieces. Arguments go
 * into their fields unchecked, so a test can also write values a decoder should refuse.
 */
#pragma once
// Hand-made GIF bytes for tests: every block spelled out, so a test can break exactly the
// byte it is about.
#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gifbytes {

// Low byte first, as GIF stores its 16-bit fields: 300 gives 0x2C, 0x01.
inline QByteArray U16(int v) { return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF)); }

// Codes packed low bit first, as a GIF's LZW stream stores them.
class BitPacker {
 public:
  // Fewer than 8 bits are left over between calls, so a code of up to 12 bits fits the accumulator
  // easily. Codes 4 and 5 at width 3 make 4 | 5 << 3 = 0x2C.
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
    // The last byte is padded with zero bits at its high end.
    if (m_bits) m_out += char(m_acc & 0xFF);
    return m_out;
  }

 private:
  QByteArray m_out;
  uint32_t m_acc = 0;
  int m_bits = 0;
};

// LZW with a clear code first and an end code last; a full table is followed by a clear,
// or with deferredClear the encoder keeps going at 4096 entries without one.
template <class Pixels = std::vector<uint8_t>>
QByteArray Lzw(const Pixels& pixels, int mcs, bool deferredClear = false) {
  const int clear = 1 << mcs, eoi = clear + 1;
  BitPacker out;
  int width = mcs + 1, next = eoi + 1;
  std::map<std::pair<int, int>, int> table;
  out.Put(clear, width);
  // The code of the longest run matched so far, or -1 before the first pixel. With mcs 2, pixels
  // 0, 0, 0 give the codes 4 (clear), 0, 6, 5 (end), as entry 6 stands for the pair 0, 0.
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
      // The width grows only once an entry needs the extra bit, because a decoder's table runs one
      // entry behind. With width 3, adding entry 7 makes next 8 and keeps 3 bits; adding entry 8
      // makes it 9 and switches to 4.
      if (next > (1 << width) && width < 12) ++width;
    } else if (!deferredClear) {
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

// 300 bytes become blocks of 255 and 45, then the zero terminator; empty data gives the terminator
// alone.
inline QByteArray SubBlocks(const QByteArray& data, bool terminate = true) {
  QByteArray b;
  for (int i = 0; i < data.size(); i += 255) {
    const QByteArray part = data.mid(i, 255);
    b.append(char(part.size()));
    b.append(part);
  }
  if (terminate) b.append('\0');
  return b;
}

// Colour i of a generated table: (37i, 91i, 13i) mod 256.
inline QByteArray Palette(int n) {
  QByteArray b;
  for (int i = 0; i < n; ++i) {
    b.append(char((i * 37) & 255));
    b.append(char((i * 91) & 255));
    b.append(char((i * 13) & 255));
  }
  return b;
}

// tableBits 0: no global table.
inline QByteArray Screen(int w, int h, int tableBits, int bg = 0, const char* version = "89a") {
  // The low three bits hold the table size as bits minus one: tableBits 2 gives 0xF1 and a palette
  // of 4 colours.
  const int flags = tableBits ? (0xF0 | (tableBits - 1)) : 0;
  return QByteArray("GIF") + version + U16(w) + U16(h) + char(flags) + char(bg) + char(0) +
         (tableBits ? Palette(1 << tableBits) : QByteArray());
}

inline QByteArray Gce(int delay, int transparent = -1, int disposal = 0, bool userInput = false) {
  const int packed = (disposal << 2) | (userInput ? 2 : 0) | (transparent >= 0 ? 1 : 0);
  return QByteArray("\x21\xF9\x04", 3) + char(packed) + U16(delay) + char(transparent >= 0 ? transparent : 0) + char(0);
}

inline QByteArray Netscape(int loops) {
  // The explicit length, 3 + 11 + 2, covers the introducer, the identifier and the start of the
  // data block, whose last two bytes are the loop count.
  return QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16) + U16(loops) + char(0);
}

inline QByteArray App(const char id11[12], const QByteArray& data) {
  return QByteArray("\x21\xFF\x0B", 3) + QByteArray(id11, 11) + SubBlocks(data);
}

inline QByteArray Comment(const QByteArray& text) { return QByteArray("\x21\xFE", 2) + SubBlocks(text); }

inline QByteArray ImageHeader(int w, int h, int x = 0, int y = 0, int flags = 0) {
  return QByteArray(1, ',') + U16(x) + U16(y) + U16(w) + U16(h) + char(flags);
}

struct ImageSpec {
  int w = 4, h = 4;
  std::vector<uint8_t> pixels;  // empty: i % 4
  int x = 0, y = 0;
  int localBits = 0;  // 0: no local table
  bool interlace = false;
  int mcs = 0;  // 0: max(2, localBits)
};

inline QByteArray Image(ImageSpec s) {
  if (s.pixels.empty())
    for (int i = 0; i < s.w * s.h; ++i) s.pixels.push_back(uint8_t(i % 4));
  const int flags = (s.interlace ? 0x40 : 0) | (s.localBits ? (0x80 | (s.localBits - 1)) : 0);
  // GIF's minimum code size starts at 2, even for a two-colour table. A nonzero s.mcs overrides
  // it.
  const int mcs = s.mcs ? s.mcs : std::max(2, s.localBits);
  QByteArray d = ImageHeader(s.w, s.h, s.x, s.y, flags) + (s.localBits ? Palette(1 << s.localBits) : QByteArray());
  std::vector<uint8_t> stored = s.pixels;
  if (s.interlace) {
    stored.clear();
    for (int pass = 0; pass < 4; ++pass) {
      static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
      // Rows are stored pass by pass; a height of 8 gives the order 0, 4, 2, 6, 1, 3, 5, 7.
      // Interlacing needs at least w * h pixels, since whole rows are copied.
      for (int r = kStart[pass]; r < s.h; r += kStep[pass])
        stored.insert(stored.end(), s.pixels.begin() + r * s.w, s.pixels.begin() + (r + 1) * s.w);
    }
  }
  return d + char(mcs) + SubBlocks(Lzw(stored, mcs));
}

inline QByteArray Gif(const QByteArray& body, bool trailer = true) { return trailer ? body + ';' : body; }

}  // namespace gifbytes
