// Stand-in for the player template: a package is this program followed by the appended data
// and the trailer. Run on its own it says that nothing is appended; run as a package it
// reads the trailer from the end of its own file and prints what the package holds.
#include "parcelon/package_trailer.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

using parcelon::PackageTrailer;

namespace {

const char* SoundName(uint32_t kind) { return kind == parcelon::kKindWave ? "WAVE" : kind == parcelon::kKindMidi ? "MIDI" : "?"; }
const char* StyleName(uint32_t kind) { return kind == parcelon::kKindEmf ? "metafile" : kind == parcelon::kKindGif ? "GIF" : "?"; }

// The index is the trailer's position code, so the order of the names is fixed by the format. The
// code comes from a file and is checked before it is used as an index.
const char* PositionName(uint32_t code) {
  static const char* const names[] = {"centre", "top left", "left", "bottom left", "top", "bottom",
                                      "top right", "right", "bottom right", "random"};
  return code <= 9 ? names[code] : "out of range";
}

// Bytes [offset, offset + length) of the file, or empty when they cannot be read.
std::string ReadAt(std::FILE* f, uint64_t offset, uint32_t length) {
  // A short read gives an empty string, not a partly filled one. Each call seeks for itself, so
  // texts can be read in any order.
  std::string s(length, '\0');
  if (length == 0 || fseeko(f, off_t(offset), SEEK_SET) != 0 || std::fread(s.data(), 1, length, f) != length) return {};
  return s;
}

void PrintEntry(const char* what, uint32_t present, uint32_t size, const char* kind) {
  if (present) std::printf("  %-8s %u bytes (%s)\n", what, size, kind);
  else std::printf("  %-8s none\n", what);
}

}  // namespace

// Exit codes: 0 after printing a package or finding nothing appended, 1 when the program's own
// file cannot be read, 2 when the recorded sizes do not fit it.
int main(int argc, char** argv) {
  // On Linux this link leads to the running executable whatever the current folder or argv[0];
  // argv[0] is the fallback where it cannot be opened.
  const char* self = "/proc/self/exe";
  std::FILE* f = std::fopen(self, "rb");
  if (!f && argc > 0) f = std::fopen(argv[0], "rb");
  struct stat st {};
  if (!f || fstat(fileno(f), &st) != 0) {
    std::fprintf(stderr, "exe.qxe: cannot read my own file\n");
    return 1;
  }
  const uint64_t size = uint64_t(st.st_size);
  PackageTrailer t;
  // The size comparison has to come first: the subtraction is unsigned and would wrap for a file
  // shorter than the trailer. The marker is looked at last, once the whole trailer has been read.
  if (size < parcelon::kTrailerSize || fseeko(f, off_t(size - parcelon::kTrailerSize), SEEK_SET) != 0 ||
      std::fread(&t, 1, sizeof t, f) != sizeof t || !parcelon::HasTrailerMarker(t)) {
    std::printf("Parcelon player: no animation is appended to this program.\n");
    return 0;
  }
  // The offsets below are unsigned subtractions of sizes taken from the trailer, so this check
  // must stay ahead of them.
  if (!parcelon::TrailerFits(t, size)) {
    std::printf("Parcelon player: the appended data is damaged (its sizes do not fit the file).\n");
    return 2;
  }
  // From the end backwards: trailer, message, URL, then the files.
  const uint64_t messageAt = size - parcelon::kTrailerSize - t.messageLength;
  // An enabled URL of length 0 occupies no bytes. With a URL of 19 bytes and a message of 20, the
  // message starts 20 bytes before the trailer and the URL 39 bytes before it.
  const bool urlAppended = t.urlEnabled && t.urlLength > 0;
  const uint64_t urlAt = messageAt - (urlAppended ? t.urlLength : 0);
  // What remains after taking off the appended data is the player itself, so this is also the
  // offset where that data begins.
  const uint64_t player = size - parcelon::AppendedBytes(t);
  std::printf("Parcelon self-playing animation\n");
  std::printf("  player   %llu bytes\n", static_cast<unsigned long long>(player));
  PrintEntry("GIF", t.gifPresent, t.gifSize, "animation");
  PrintEntry("style", t.stylePresent, t.styleSize, StyleName(t.styleKind));
  PrintEntry("logo", t.logoPresent, t.logoSize, "GIF");
  PrintEntry("sound", t.soundPresent, t.soundSize, SoundName(t.soundKind));
  // The count is ignored when the animation loops for ever.
  if (t.infiniteLoop) std::printf("  loop     for ever\n");
  else if (t.loopCount <= 65535) std::printf("  loop     %u times\n", t.loopCount);
  else std::printf("  loop     out of range (%u)\n", t.loopCount);
  std::printf("  frames   first %s, last %s\n", PositionName(t.firstPosition), PositionName(t.lastPosition));
  std::printf("  URL      %s", t.urlEnabled ? "opened" : "not opened");
  if (urlAppended) std::printf(" \"%s\"", ReadAt(f, urlAt, t.urlLength).c_str());
  std::printf("\n");
  if (t.messagePresent && t.messageLength) {
    // The face name sits in a fixed-size array, so its length is passed explicitly.
    const std::string face(t.font.lfFaceName, parcelon::FaceNameLength(t.font));
    std::printf("  message  \"%s\"\n", ReadAt(f, messageAt, t.messageLength).c_str());
    // Red is in the lowest byte of the colour: 0x00336699 prints as #996633.
    std::printf("  font     %s, height %d, colour #%02X%02X%02X\n", face.c_str(), t.font.lfHeight,
                t.textColour & 0xFF, (t.textColour >> 8) & 0xFF, (t.textColour >> 16) & 0xFF);
    if (t.defaultSize) std::printf("  box      default size\n");
    else if (t.width >= 50 && t.width <= 1000 && t.height >= 50 && t.height <= 1000)
      std::printf("  box      %u x %u pixels\n", t.width, t.height);
    else std::printf("  box      size out of range\n");
  } else {
    std::printf("  message  none\n");
  }
  std::fclose(f);
  return 0;
}
