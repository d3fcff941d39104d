#include "parcelon/format/gif_lzw.h"

#include <array>

namespace parcelon {
namespace {

constexpr int kMaxCodes = 4096;  // 12-bit codes

// Bits from the sub-blocks, least significant bit first.
class CodeReader {
 public:
  explicit CodeReader(ByteReader& in) : m_in(in) {}

  // -1 when the data ran out (zero-length block or end of file).
  int Read(int width) {
    while (m_bits < width) {
      uint8_t b;
      if (!NextByte(b)) return -1;
      m_acc |= uint32_t(b) << m_bits;
      m_bits += 8;
    }
    int code = int(m_acc & ((1u << width) - 1));
    m_acc >>= width;
    m_bits -= width;
    return code;
  }

  // Consumes what is left of the data; false when the file ends first.
  bool Finish() {
    if (m_eof) return false;
    if (m_ended) return true;
    m_in.pos += m_blockLeft;  // NextByte checked that the block lies inside the file
    m_blockLeft = 0;
    return SkipSubBlocks(m_in) || (m_eof = true, false);
  }

  bool AtEndOfFile() const { return m_eof; }

 private:
  bool NextByte(uint8_t& b) {
    if (m_blockLeft == 0) {
      if (m_ended || m_eof) return false;
      uint8_t length;
      if (!m_in.Byte(length)) return (m_eof = true, false);
      if (length == 0) return (m_ended = true, false);
      m_blockLeft = length;
    }
    if (!m_in.Byte(b)) return (m_eof = true, false);
    --m_blockLeft;
    return true;
  }

  ByteReader& m_in;
  uint32_t m_acc = 0;
  int m_bits = 0;
  size_t m_blockLeft = 0;
  bool m_ended = false;  // the zero-length block was read
  bool m_eof = false;
};

// Next pixel position in row order or in the four interlace passes.
class PixelSink {
 public:
  explicit PixelSink(const LzwTarget& t) : m_t(t), m_done(t.width <= 0 || t.height <= 0) {}

  void Put(uint8_t index) {
    if (m_done) return;  // positions past the image are ignored
    m_t.pixels[size_t(m_row) * size_t(m_t.width) + size_t(m_x)] = index;
    m_t.used[index] = true;
    if (++m_x == m_t.width) {
      m_x = 0;
      NextRow();
    }
  }
  bool Done() const { return m_done; }

 private:
  void NextRow() {
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    if (!m_t.interlaced) {
      m_done = ++m_row >= m_t.height;
      return;
    }
    m_row += kStep[m_pass];
    while (m_row >= m_t.height) {  // passes without rows are skipped
      if (++m_pass == 4) {
        m_done = true;
        return;
      }
      m_row = kStart[m_pass];
    }
  }

  const LzwTarget& m_t;
  int m_x = 0, m_row = 0, m_pass = 0;
  bool m_done;
};

}  // namespace

bool SkipSubBlocks(ByteReader& in) {
  for (;;) {
    uint8_t length;
    if (!in.Byte(length)) return false;
    if (length == 0) return true;
    if (!in.Has(length)) {
      in.pos = in.size;
      return false;
    }
    in.pos += length;
  }
}

LzwResult DecodeLzw(ByteReader& in, int minCodeSize, const LzwTarget& target) {
  const int clear = 1 << minCodeSize;
  const int endCode = clear + 1;
  std::array<uint16_t, kMaxCodes> prefix{};
  std::array<uint8_t, kMaxCodes> suffix{};
  std::array<uint8_t, kMaxCodes> first{};  // first index of each code's string
  std::array<uint8_t, kMaxCodes> stack{};  // one string at most 4096 indices long
  for (int i = 0; i < clear; ++i) suffix[size_t(i)] = first[size_t(i)] = uint8_t(i);

  CodeReader codes(in);
  PixelSink sink(target);
  int width = minCodeSize + 1, next = clear + 2, prev = -1;
  LzwResult result = LzwResult::Complete;
  while (!sink.Done()) {
    int code = codes.Read(width);
    if (code < 0 || code == endCode) {
      result = LzwResult::ShortData;
      break;
    }
    if (code == clear) {
      width = minCodeSize + 1;
      next = clear + 2;
      prev = -1;
      continue;
    }
    if (code > next || (code >= clear && prev < 0) || (code == next && next == kMaxCodes)) {
      result = LzwResult::BadCode;
      break;
    }
    // The string of `code`, or for a code not yet in the table (KwKwK) the previous
    // string followed by its own first index.
    int depth = 0, c = code;
    if (code == next) {
      stack[size_t(depth++)] = first[size_t(prev)];
      c = prev;
    }
    while (c >= clear) {
      stack[size_t(depth++)] = suffix[size_t(c)];
      c = prefix[size_t(c)];
    }
    stack[size_t(depth++)] = uint8_t(c);
    const uint8_t head = uint8_t(c);
    while (depth > 0 && !sink.Done()) sink.Put(stack[size_t(--depth)]);

    if (prev >= 0 && next < kMaxCodes) {  // a full table takes no entries (deferred clear)
      prefix[size_t(next)] = uint16_t(prev);
      suffix[size_t(next)] = head;
      first[size_t(next)] = first[size_t(prev)];
      ++next;
    }
    // Wider codes once the next entry needs them. ">=" rather than "==": with a minimum code
    // size of 1 the first free code already equals 1 << width before any entry is added.
    if (next >= (1 << width) && width < 12) ++width;
    prev = code;
  }
  if (!codes.Finish()) return LzwResult::EndOfFile;
  return result;
}

}  // namespace parcelon
