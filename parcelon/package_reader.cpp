#include "parcelon/package_reader.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace parcelon {
namespace {

const char* SoundName(uint32_t kind) { return kind == kKindWave ? "WAVE" : kind == kKindMidi ? "MIDI" : "?"; }
const char* StyleName(uint32_t kind) { return kind == kKindEmf ? "metafile" : kind == kKindGif ? "GIF" : "?"; }

const char* PositionName(uint32_t code) {
  static const char* const names[] = {"centre", "top left", "left", "bottom left", "top", "bottom",
                                      "top right", "right", "bottom right", "random"};
  return code <= 9 ? names[code] : "out of range";
}

template <typename... Args>
void Append(std::string& out, const char* format, Args... args) {
  char line[256];
  const int n = std::snprintf(line, sizeof line, format, args...);
  if (n > 0) out.append(line, size_t(std::min(n, int(sizeof line) - 1)));
}

// Up to kMaxShownText bytes of [offset, offset + length), printable, "..." when cut.
std::string TextAt(const PackageBytes& bytes, uint64_t offset, uint32_t length) {
  const uint32_t shown = std::min(length, kMaxShownText);
  std::vector<char> buffer(shown);
  if (shown == 0 || !bytes.readAt(offset, shown, buffer.data())) return {};
  std::string text = PrintableText(buffer.data(), buffer.size());
  if (shown < length) text += "...";
  return text;
}

void AppendEntry(std::string& out, const char* what, uint32_t present, uint32_t size, const char* kind) {
  if (present) Append(out, "  %-8s %u bytes (%s)\n", what, size, kind);
  else Append(out, "  %-8s none\n", what);
}

}  // namespace

int DescribePackage(const PackageBytes& bytes, std::string& out) {
  PackageTrailer t;
  if (bytes.size < kTrailerSize ||
      !bytes.readAt(bytes.size - kTrailerSize, kTrailerSize, reinterpret_cast<char*>(&t)) || !HasTrailerMarker(t)) {
    out = "Parcelon player: no animation is appended to this program.\n";
    return 0;
  }
  if (!TrailerFits(t, bytes.size)) {
    out = "Parcelon player: the appended data is damaged (its sizes do not fit the file).\n";
    return 2;
  }
  // From the end backwards: trailer, message, URL, then the files.
  const uint64_t messageAt = bytes.size - kTrailerSize - t.messageLength;
  const bool urlAppended = t.urlEnabled && t.urlLength > 0;
  const uint64_t urlAt = messageAt - (urlAppended ? t.urlLength : 0);
  out = "Parcelon self-playing animation\n";
  Append(out, "  player   %llu bytes\n", static_cast<unsigned long long>(bytes.size - AppendedBytes(t)));
  AppendEntry(out, "GIF", t.gifPresent, t.gifSize, "animation");
  AppendEntry(out, "style", t.stylePresent, t.styleSize, StyleName(t.styleKind));
  AppendEntry(out, "logo", t.logoPresent, t.logoSize, "GIF");
  AppendEntry(out, "sound", t.soundPresent, t.soundSize, SoundName(t.soundKind));
  if (t.infiniteLoop) out += "  loop     for ever\n";
  else if (t.loopCount <= 65535) Append(out, "  loop     %u times\n", t.loopCount);
  else Append(out, "  loop     out of range (%u)\n", t.loopCount);
  Append(out, "  frames   first %s, last %s\n", PositionName(t.firstPosition), PositionName(t.lastPosition));
  out += t.urlEnabled ? "  URL      opened" : "  URL      not opened";
  if (urlAppended) out += " \"" + TextAt(bytes, urlAt, t.urlLength) + "\"";
  out += "\n";
  if (t.messagePresent && t.messageLength) {
    const std::string face = PrintableText(t.font.lfFaceName, FaceNameLength(t.font));
    out += "  message  \"" + TextAt(bytes, messageAt, t.messageLength) + "\"\n";
    Append(out, "  font     %s, height %d, colour #%02X%02X%02X\n", face.c_str(), t.font.lfHeight, t.textColour & 0xFF,
           (t.textColour >> 8) & 0xFF, (t.textColour >> 16) & 0xFF);
    if (t.defaultSize) out += "  box      default size\n";
    else if (t.width >= 50 && t.width <= 1000 && t.height >= 50 && t.height <= 1000)
      Append(out, "  box      %u x %u pixels\n", t.width, t.height);
    else out += "  box      size out of range\n";
  } else {
    out += "  message  none\n";
  }
  return 0;
}

}  // namespace parcelon
