#pragma once
// The 180-byte record at the very end of a self-playing package. The player reads it from
// the end of its own file to find what was appended behind its own bytes. All numbers are
// 32-bit little-endian; the font is a Windows LOGFONTA (60 bytes, font_record.h).
#include "parcelon/format/font_record.h"

#include <bit>
#include <cstddef>
#include <cstdint>

namespace parcelon {

static_assert(std::endian::native == std::endian::little, "the trailer is written in memory order");

// Kinds of appended files.
constexpr uint32_t kKindEmf = 1;
constexpr uint32_t kKindGif = 2;
constexpr uint32_t kKindWave = 4;
constexpr uint32_t kKindMidi = 5;

// Position codes of the first and last frame: 0 centre, 1..8 the edges and corners, 9 random.
constexpr uint32_t kPositionCentre = 0;
constexpr uint32_t kPositionRandom = 9;

struct PackageTrailer {
  char marker[4] = {};          // "NBU\0"
  uint32_t messagePresent = 0;  // 1: a style is chosen and the message is not empty
  uint32_t messageLength = 0;   // bytes of message text appended
  uint32_t textColor = 0;       // 0x00BBGGRR
  LOGFONTA font;
  uint32_t urlEnabled = 0;
  uint32_t urlLength = 0;  // bytes of the typed URL, appended or not
  uint32_t infiniteLoop = 0;
  uint32_t loopCount = 0;  // 0..65535
  uint32_t defaultSize = 0;
  uint32_t width = 0;  // message box pixels 50..1000, 0 with the default size
  uint32_t height = 0;
  uint32_t gifPresent = 0;
  uint32_t gifKind = 0;
  uint32_t gifSize = 0;
  uint32_t stylePresent = 0;
  uint32_t styleKind = 0;
  uint32_t styleSize = 0;
  uint32_t soundPresent = 0;
  uint32_t soundKind = 0;
  uint32_t soundSize = 0;
  uint32_t logoPresent = 0;
  uint32_t logoKind = 0;
  uint32_t logoSize = 0;
  uint32_t firstPosition = 0;
  uint32_t lastPosition = 0;
  uint32_t logoFlag = 0;       // 1: the packager ran on its own
  uint32_t constants[4] = {};  // always 20, 20, 220, 220
};

static_assert(sizeof(PackageTrailer) == 180);
static_assert(offsetof(PackageTrailer, messagePresent) == 4);
static_assert(offsetof(PackageTrailer, textColor) == 12);
static_assert(offsetof(PackageTrailer, font) == 16);
static_assert(offsetof(PackageTrailer, urlEnabled) == 76);
static_assert(offsetof(PackageTrailer, urlLength) == 80);
static_assert(offsetof(PackageTrailer, infiniteLoop) == 84);
static_assert(offsetof(PackageTrailer, width) == 96);
static_assert(offsetof(PackageTrailer, gifPresent) == 104);
static_assert(offsetof(PackageTrailer, gifSize) == 112);
static_assert(offsetof(PackageTrailer, stylePresent) == 116);
static_assert(offsetof(PackageTrailer, soundPresent) == 128);
static_assert(offsetof(PackageTrailer, logoPresent) == 140);
static_assert(offsetof(PackageTrailer, firstPosition) == 152);
static_assert(offsetof(PackageTrailer, logoFlag) == 160);
static_assert(offsetof(PackageTrailer, constants) == 164);

constexpr size_t kTrailerSize = sizeof(PackageTrailer);

void SetTrailerMarker(PackageTrailer& trailer);
void SetTrailerConstants(PackageTrailer& trailer);
bool HasTrailerMarker(const PackageTrailer& trailer);

// The trailer from the last 180 bytes of `data`; false when `size` is below 180 or the
// marker is not there.
bool ReadTrailer(const uint8_t* data, size_t size, PackageTrailer& out);

// Bytes that a package with this trailer holds behind the player, trailer included: message,
// GIF, style, sound, logo, the URL when it was enabled, and the 180 bytes. 64-bit, so sizes
// near 4 GiB cannot wrap the sum.
uint64_t AppendedBytes(const PackageTrailer& trailer);

// True when a file of `fileSize` bytes can hold what the trailer records and still keeps at
// least one byte of player in front of it.
bool TrailerFits(const PackageTrailer& trailer, uint64_t fileSize);

// How many times a player plays the animation: 0 for ever; otherwise the loop number counts the
// plays after the first ("Циклить" allows 0, which plays it once, as a GIF's own loop count does).
inline int PlaysOf(const PackageTrailer& trailer) { return trailer.infiniteLoop ? 0 : int(trailer.loopCount) + 1; }

}  // namespace parcelon
