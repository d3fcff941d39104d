/*
 * Copies text sequence by sequence, putting '?' in place of control characters and of bytes that
 * do not form UTF-8.
 */
#include "libs/text/printable_text.h"

namespace text {
namespace {

// Length of the valid UTF-8 sequence at p (1..4), 0 when it is not one.
size_t Utf8Length(const unsigned char* p, size_t left) {
  const unsigned char c = p[0];
  size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  // C0 and C1 could only begin overlong forms of ASCII characters.
  if (n == 0 || n > left || (n == 2 && c < 0xC2)) return 0;
  for (size_t i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  return n;
}

}  // namespace

std::string PrintableText(const char* data, size_t size) {
  std::string out;
  out.reserve(size);
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size;) {
    const size_t n = Utf8Length(p + i, size - i);
    // U+0080 to U+009F are encoded as C2 80 to C2 9F; C2 A0 is kept.
    const bool control = n == 1 ? (p[i] < 0x20 || p[i] == 0x7F) : n == 2 && p[i] == 0xC2 && p[i + 1] < 0xA0;
    if (n == 0 || control) {
      out += '?';
      // A bad byte advances by one, so decoding resumes right after it.
      i += n ? n : 1;
    } else {
      out.append(data + i, n);
      i += n;
    }
  }
  return out;
}

}  // namespace text
