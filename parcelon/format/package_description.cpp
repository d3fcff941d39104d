/*
 * Builds a plain-text listing of a package by appending one line per item to a string. Most values
 * come straight from the trailer and the block places; the URL and message texts are read back
 * from the package through TextOf. The helpers rely on the checks LayoutOfPackage has already made
 * on kinds, positions and lengths.
 */
#include "parcelon/format/package_description.h"

#include "libs/text/printable_text.h"

#include <cstdio>

namespace parcelon {
namespace {

// Any kind but WAVE reads as MIDI; for an absent sound Entry prints "none" and drops the name.
const char* SoundName(uint32_t kind) { return kind == kKindWave ? "WAVE" : "MIDI"; }
const char* StyleName(uint32_t kind) { return kind == kKindEmf ? "metafile" : "GIF"; }

const char* PositionName(uint32_t code) {
  static const char* const names[] = {"centre", "top left",  "left",  "bottom left",  "top",
                                      "bottom", "top right", "right", "bottom right", "random"};
  // Codes go down the left column, then the middle, then the right, so 3 is "bottom left". A code
  // above 9 reads as "random" rather than indexing past the table.
  return names[code <= 9 ? code : 9];
}

void Line(std::string& out, const char* format, auto... args) {
  // snprintf cuts the text at 511 characters, so the URL and message, up to 4096 bytes each, are
  // appended without passing through here.
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, format, args...);
  out += buffer;
}

void Entry(std::string& out, const char* what, const BlockPlace& place, const char* kind) {
  if (place.Present()) Line(out, "  %-8s %u bytes (%s)\n", what, place.size, kind);
  else Line(out, "  %-8s none\n", what);
}

// A text block, shown up to kMaxTextBytes and made printable (a NUL or an escape sequence in
// it becomes '?' and the rest of the output still follows).
std::string TextOf(const PackageBytes& bytes, const BlockPlace& place) {
  const std::string text = ReadBlock(bytes, place);
  return text::PrintableText(text);
}

}  // namespace

std::string DescribePackage(const PackageBytes& bytes, const PackageLayout& p) {
  const PackageTrailer& t = p.trailer;
  std::string out = "Parcelon self-playing animation\n";
  // The GIF is the first appended block, so its offset equals the player's length.
  Line(out, "  player   %llu bytes\n", static_cast<unsigned long long>(p.gif.offset));
  Entry(out, "GIF", p.gif, "animation");
  Entry(out, "style", p.style, StyleName(t.styleKind));
  Entry(out, "logo", p.logo, "GIF");
  Entry(out, "sound", p.sound, SoundName(t.soundKind));
  if (t.infiniteLoop) out += "  loop     for ever\n";
  else Line(out, "  loop     %u more times (%u plays)\n", t.loopCount, t.loopCount + 1);
  Line(out, "  frames   first %s, last %s\n", PositionName(t.firstPosition), PositionName(t.lastPosition));
  Line(out, "  URL      %s", t.urlEnabled ? "opened" : "not opened");
  if (p.url.Present()) out += " \"" + TextOf(bytes, p.url) + "\"";
  out += "\n";
  if (!p.message.Present()) return out + "  message  none\n";
  out += "  message  \"" + TextOf(bytes, p.message) + "\"\n";
  const std::string face = text::PrintableText(t.font.lfFaceName, FaceNameLength(t.font));
  // Red is the low byte: 0x00332211 prints as #112233.
  Line(out, "  font     %s, height %d, colour #%02X%02X%02X\n", face.c_str(), t.font.lfHeight, t.textColor & 0xFF,
       (t.textColor >> 8) & 0xFF, (t.textColor >> 16) & 0xFF);
  if (t.defaultSize) out += "  box      default size\n";
  else Line(out, "  box      %u x %u pixels\n", t.width, t.height);
  return out;
}

int DescribePackage(const PackageBytes& bytes, std::string& out) {
  const text::Expected<PackageLayout, std::string> layout = ReadPackageLayout(bytes);
  if (!layout) {
    out = layout.error() + "\n";
    return kExitDamaged;
  }
  out = DescribePackage(bytes, *layout);
  return 0;
}

}  // namespace parcelon
