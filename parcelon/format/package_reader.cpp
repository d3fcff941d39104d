/*
 * Turns the trailer at the end of a file into checked block offsets. ReadPackageLayout fetches the
 * trailer and hands it to LayoutOfPackage, which checks the fields, then their sum against the
 * file size, and only then computes places. ReadBlock later fetches a block's bytes from such a
 * place.
 */
#include "parcelon/format/package_reader.h"

#include <initializer_list>

namespace parcelon {
namespace {

constexpr uint32_t kMaxLoopCount = 65535;
constexpr uint32_t kLastPositionCode = 9;
constexpr uint32_t kMinBoxSide = 50, kMaxBoxSide = 1000;

// A file entry is either absent (present 0, size 0) or present with a kind in `kinds` and
// a size in 1..limit.
bool EntryIsValid(uint32_t present, uint32_t kind, uint32_t size, std::initializer_list<uint32_t> kinds,
                  uint32_t limit) {
  // A size without the present flag is refused because AppendedBytes and the layout add sizes
  // without looking at the flag.
  if (!present) return size == 0;
  bool known = false;
  for (uint32_t k : kinds) known = known || k == kind;
  return known && size > 0 && size <= limit;
}

// Returns the first problem found, or an empty string when the fields pass. The marker comes
// first, since without it the other fields mean nothing.
std::string CheckFields(const PackageTrailer& t) {
  if (!HasTrailerMarker(t)) return std::string("No animation is appended to this program.");
  if (!t.gifPresent || t.gifKind != kKindGif || t.gifSize == 0) return std::string("The package holds no animation.");
  if (t.gifSize > kMaxAnimationBytes) return std::string("The animation is too large to be shown.");
  if (!EntryIsValid(t.stylePresent, t.styleKind, t.styleSize, {kKindEmf, kKindGif}, kMaxStyleBytes) ||
      !EntryIsValid(t.logoPresent, t.logoKind, t.logoSize, {kKindGif}, kMaxLogoBytes) ||
      !EntryIsValid(t.soundPresent, t.soundKind, t.soundSize, {kKindWave, kKindMidi}, 0xFFFFFFFFu))
    return std::string("The package's list of appended files is damaged.");
  if (t.firstPosition > kLastPositionCode || t.lastPosition > kLastPositionCode ||
      (!t.infiniteLoop && t.loopCount > kMaxLoopCount))
    return std::string("The package's playback options are damaged.");
  // The message length is bounded even without a message because its bytes still count; a disabled
  // URL's length is ignored, as it takes no room in the file.
  if (t.messageLength > kMaxTextBytes || (t.urlEnabled && t.urlLength > kMaxTextBytes))
    return std::string("The package's message or web address is damaged.");
  const bool message = t.messagePresent && t.messageLength > 0;
  const auto side = [](uint32_t v) { return v >= kMinBoxSide && v <= kMaxBoxSide; };
  if (message && !t.defaultSize && !(side(t.width) && side(t.height)))
    return std::string("The package's message box size is damaged.");
  return {};
}

}  // namespace

text::Expected<PackageLayout, std::string> LayoutOfPackage(const PackageTrailer& t, uint64_t fileSize) {
  std::string problem = CheckFields(t);
  // This must pass before the subtraction below, which would otherwise wrap around.
  if (problem.empty() && !TrailerFits(t, fileSize))
    problem = std::string("The package is damaged or truncated: its parts do not fit the file.");
  if (!problem.empty()) return text::Unexpected(problem);
  PackageLayout layout;
  layout.trailer = t;
  layout.fileSize = fileSize;
  // The blocks sit in front of the trailer in writing order: GIF, style, logo, sound, URL,
  // message. The message length counts even when "message present" says 0, as it does when
  // the old data of a template is cut off.
  uint64_t at = fileSize - AppendedBytes(t);
  // With a 10000-byte file, a 3000-byte GIF, a 500-byte style and a 20-byte message, `at` starts
  // at 6300; the style lands at 9300, the message at 9800, and the end, 9820, is where the trailer
  // begins.
  auto take = [&at](BlockPlace& place, uint32_t size) {
    place = {at, size};
    at += size;
  };
  take(layout.gif, t.gifSize);
  take(layout.style, t.styleSize);
  take(layout.logo, t.logoSize);
  take(layout.sound, t.soundSize);
  take(layout.url, t.urlEnabled ? t.urlLength : 0);
  take(layout.message, t.messageLength);
  // Cleared only after its place is taken, so Present() turns false while the offset stays.
  if (!t.messagePresent) layout.message.size = 0;
  return layout;
}

text::Expected<PackageLayout, std::string> ReadPackageLayout(const PackageBytes& bytes) {
  if (!bytes.readAt) return text::Unexpected(std::string("The program cannot read its own file."));
  PackageTrailer t;
  // The size test comes first to keep the unsigned subtraction from wrapping in files shorter than
  // a trailer.
  if (bytes.size < kTrailerSize || !bytes.readAt(bytes.size - kTrailerSize, kTrailerSize, reinterpret_cast<char*>(&t)))
    return text::Unexpected(std::string("No animation is appended to this program."));
  return LayoutOfPackage(t, bytes.size);
}

std::string ReadBlock(const PackageBytes& bytes, const BlockPlace& place) {
  if (!place.Present() || !bytes.readAt) return {};
  std::string out(place.size, '\0');
  // A failed read drops the partly filled buffer, so the caller sees the same empty result as for
  // an absent block.
  return bytes.readAt(place.offset, place.size, out.data()) ? out : std::string();
}

}  // namespace parcelon
