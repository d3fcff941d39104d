/*
 * Converts package bytes to code points and code points to UTF-8. Utf8Sequence is the one judge of
 * validity, shared by the check and the decoder, so DecodePackageText's choice and its result
 * cannot disagree.
 */
#include "parcelon/show/text_codec.h"

#include <cstdint>

namespace parcelon::show {
namespace {

// Windows-1251, bytes 0x80..0xBF (0xC0..0xFF are А..я, U+0410..U+044F). 0x98 is unused and
// read as the replacement character.
constexpr char16_t kHigh1251[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

// Length of the UTF-8 sequence at `p` and its code point, or 0 when it is not valid
// (overlong forms, surrogates and values beyond U+10FFFF are not).
size_t Utf8Sequence(std::string_view s, size_t p, char32_t& cp) {
  // Through uint8_t because char may be signed, which would spoil the comparisons below.
  const auto b = [&](size_t i) { return uint8_t(s[i]); };
  const uint8_t c = b(p);
  if (c < 0x80) return cp = c, 1;
  size_t n;
  char32_t min;
  // The lead byte gives the length and the top bits; min is the smallest value that needs that
  // length. C0 80 decodes to 0, below 0x80, and is refused as overlong.
  if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F, min = 0x80;
  else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F, min = 0x800;
  else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07, min = 0x10000;
  else return 0;
  // A sequence cut off by the end of the text is refused before its missing bytes are read.
  if (p + n > s.size()) return 0;
  for (size_t i = 1; i < n; ++i) {
    if ((b(p + i) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(p + i) & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
  char32_t cp;
  for (size_t p = 0; p < s.size();) {
    const size_t n = Utf8Sequence(s, p, cp);
    if (n == 0) return false;
    p += n;
  }
  return true;
}

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  char32_t cp;
  for (size_t p = 0; p < s.size();) {
    const size_t n = Utf8Sequence(s, p, cp);
    if (n == 0) {
      out += U'\uFFFD';
      // Skips a single byte, so decoding picks up again at the next possible lead byte: 41 FF 42
      // gives A, U+FFFD, B.
      ++p;
      continue;
    }
    out += cp;
    p += n;
  }
  return out;
}

std::u32string DecodeWindows1251(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (char ch : s) {
    const uint8_t c = uint8_t(ch);
    if (c < 0x80) out += char32_t(c);
    else if (c < 0xC0) out += char32_t(kHigh1251[c - 0x80]);
    else out += char32_t(0x0410 + (c - 0xC0));
  }
  return out;
}

// The choice is made for the whole text, so one bad byte turns all of it to Windows-1251. CF F0 is
// not UTF-8, as F0 is no continuation byte, and reads as U+041F U+0440.
std::u32string DecodePackageText(std::string_view s) { return IsValidUtf8(s) ? DecodeUtf8(s) : DecodeWindows1251(s); }

std::string EncodeUtf8(const std::u32string& text) {
  std::string out;
  for (char32_t c : text) {
    // U+0416 takes the two-byte form: C0 | 10 = D0, then 80 | 16 = 96.
    if (c < 0x80) out += char(c);
    else if (c < 0x800) out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    else if (c < 0x10000)
      out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    else
      out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)), out += char(0x80 | ((c >> 6) & 0x3F)),
          out += char(0x80 | (c & 0x3F));
  }
  return out;
}

}  // namespace parcelon::show
