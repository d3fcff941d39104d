#include "parcelon/package_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
using namespace parcelon;

// A package of `size` bytes that exists only as its trailer and a message region; counts
// what the reader asks for.
struct FakePackage {
  uint64_t size = 0;
  PackageTrailer trailer;
  std::string message;  // the bytes right before the trailer (repeated as far back as asked)
  uint64_t bytesRead = 0;

  PackageBytes Bytes() {
    PackageBytes b;
    b.size = size;
    b.readAt = [this](uint64_t offset, uint32_t length, char* out) {
      bytesRead += length;
      if (offset + length > size) return false;
      const uint64_t tail = size - kTrailerSize;
      for (uint32_t i = 0; i < length; ++i) {
        const uint64_t at = offset + i;
        out[i] = at >= tail ? reinterpret_cast<const char*>(&trailer)[at - tail] : message[size_t(at % message.size())];
      }
      return true;
    };
    return b;
  }
};

PackageTrailer MessageTrailer(uint32_t length) {
  PackageTrailer t;
  SetTrailerMarker(t);
  SetTrailerConstants(t);
  t.messagePresent = 1;
  t.messageLength = length;
  t.defaultSize = 1;
  return t;
}

TEST(PackageReader, AHugeMessageIsShownOnlyUpToTheBound) {
  FakePackage p;
  p.size = uint64_t(4) << 30;  // a sparse 4 GiB package
  p.trailer = MessageTrailer(0xFFFFFF00u);
  p.message = std::string(1, 'x');  // not from a literal: GCC 12 misreads that copy (-Wrestrict)
  std::string text;
  EXPECT_EQ(DescribePackage(p.Bytes(), text), 0);
  EXPECT_LE(p.bytesRead, kMaxShownText + kTrailerSize);
  EXPECT_NE(text.find(std::string(kMaxShownText, 'x') + "...\""), std::string::npos);
}

TEST(PackageReader, TerminalControlsNeverReachTheOutput) {
  const struct {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"escape sequences", "\x1b]0;title\x07\x1b[2J", "?]0;title??[2J"},
      {"C1 controls in UTF-8", "a\xc2\x9b" "31mb", "a?31mb"},
      {"Cyrillic kept", "Привет", "Привет"},
      {"invalid UTF-8", "\xff\xc3(", "?\?("},
      {"newline and tab", "a\nb\tc\x7f", "a?b?c?"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableText(c.in.data(), c.in.size()), c.out) << c.name;

  FakePackage p;
  p.message = "\x1b[31mred\r\n";
  p.size = 4096;
  p.trailer = MessageTrailer(uint32_t(p.message.size()));
  std::memcpy(p.trailer.font.lfFaceName, "\x1b[5mFace", 8);
  std::string text;
  DescribePackage(p.Bytes(), text);
  for (char ch : text) EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) << int(ch);
}

}  // namespace
