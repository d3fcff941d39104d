/*
 * Checks that DescribePackage refuses impossible sizes before it reads any data, and that control
 * characters inside a package never come out in its description. Both tests start from
 * AnimationTrailer and hand the reader a PackageBytes, which is a size with a read callback.
 * FakePackage makes its bytes up and counts the requests, while BytesOf serves a string built in
 * the order of a real package.
 */
#include "parcelon/format/package_description.h"
#include "libs/text/printable_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
using namespace parcelon;

// A package of `size` bytes that exists only as its trailer and a filler before it; counts
// what the reader asks for.
struct FakePackage {
  uint64_t size = 0;
  PackageTrailer trailer;
  uint64_t bytesRead = 0;

  PackageBytes Bytes() {
    PackageBytes b;
    b.size = size;
    // The callback holds this, so the FakePackage must outlive the PackageBytes; a trailer changed
    // after Bytes() is still seen.
    b.readAt = [this](uint64_t offset, uint32_t length, char* out) {
      // Counted before the range check, so a refused read shows in the total too.
      bytesRead += length;
      if (offset + length > size) return false;
      // Needs a size of at least kTrailerSize, or the unsigned subtraction wraps.
      const uint64_t tail = size - kTrailerSize;
      for (uint32_t i = 0; i < length; ++i) {
        const uint64_t at = offset + i;
        out[i] = at >= tail ? reinterpret_cast<const char*>(&trailer)[at - tail] : 'x';
      }
      return true;
    };
    return b;
  }
};

PackageTrailer AnimationTrailer(uint32_t gifSize) {
  PackageTrailer t;
  SetTrailerMarker(t);
  SetTrailerConstants(t);
  t.gifPresent = 1;
  t.gifKind = kKindGif;
  t.gifSize = gifSize;
  t.defaultSize = 1;
  return t;
}

// Bytes of a whole package held in memory.
PackageBytes BytesOf(const std::string& package) {
  return {package.size(), [&package](uint64_t offset, uint32_t length, char* out) {
            if (offset > package.size() || length > package.size() - offset) return false;
            std::memcpy(out, package.data() + offset, length);
            return true;
          }};
}

TEST(PackageDescription, AHugeMessageIsRefusedFromTheTrailerAlone) {
  FakePackage p;
  p.size = uint64_t(4) << 30;  // a sparse 4 GiB package
  p.trailer = AnimationTrailer(100);
  p.trailer.messagePresent = 1;
  // With 100 bytes of GIF and 180 of trailer this is 24 bytes more than 4 GiB.
  p.trailer.messageLength = 0xFFFFFF00u;
  const text::Expected<std::string, std::string> described = DescribePackage(p.Bytes());
  ASSERT_FALSE(described);
  EXPECT_EQ(p.bytesRead, kTrailerSize);
  EXPECT_EQ(described.error(), "The package's message or web address is damaged.\n");
}

TEST(PackageDescription, TerminalControlsNeverReachTheOutput) {
  const struct {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"escape sequences", "\x1b]0;title\x07\x1b[2J", "?]0;title??[2J"},
      {"C1 controls in UTF-8",
       "a\xc2\x9b"
       "31mb",
       "a?31mb"},
      {"Cyrillic kept", "Привет", "Привет"},
      {"invalid UTF-8", "\xff\xc3(", "?\?("},
      {"newline and tab", "a\nb\tc\x7f", "a?b?c?"},
      {"NUL", std::string("a\0b", 3), "a?b"},
  };
  for (const auto& c : cases) EXPECT_EQ(text::PrintableText(c.in.data(), c.in.size()), c.out) << c.name;

  // Every field the description takes from the package: address, message, face name. A NUL
  // in the message does not cut what follows it.
  const char raw[] =
      "\x1b[31mred\0\xc2\x9b"
      "2Jtail\r\n";
  // Taking one off sizeof drops only the closing NUL; the one after "red" stays in the message.
  const std::string url = "ftp://\x1b]0;owned\x07", message(raw, sizeof raw - 1);
  PackageTrailer t = AnimationTrailer(4);
  t.urlEnabled = 1;
  t.urlLength = uint32_t(url.size());
  t.messagePresent = 1;
  t.messageLength = uint32_t(message.size());
  // Nine bytes and the closing NUL. The lone 0x9B is invalid UTF-8 and comes out as one question
  // mark.
  std::memcpy(t.font.lfFaceName, "\x1b[5mFace\x9b", 10);
  std::string package = "player" + std::string("GIF8") + url + message;
  package.append(reinterpret_cast<const char*>(&t), kTrailerSize);
  const text::Expected<std::string, std::string> described = DescribePackage(BytesOf(package));
  ASSERT_TRUE(described) << described.error();
  const std::string& text = *described;
  // Without the cast, the bytes of Cyrillic letters would be negative where char is signed and
  // fail the comparison.
  for (char ch : text) EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << int(ch);
  EXPECT_NE(text.find("URL      opened \"ftp://?]0;owned?\""), std::string::npos) << text;
  EXPECT_NE(text.find("message  \"?[31mred??2Jtail??\""), std::string::npos) << text;
  EXPECT_NE(text.find("font     ?[5mFace?, height 0"), std::string::npos) << text;
  EXPECT_NE(text.find("box      default size"), std::string::npos) << text;
}

}  // namespace
