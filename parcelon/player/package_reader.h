#pragma once
// Reading a package from the end of the player's own file: the trailer, then the places of
// the appended blocks. Nothing is trusted: every size is checked against the file, every
// code against the values our writer produces, before a byte of a block is read.
#include "parcelon/package_trailer.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace parcelon {

// Where one appended block lies in the file; size 0: not there.
struct BlockPlace {
  uint64_t offset = 0;
  uint32_t size = 0;
  bool Present() const { return size > 0; }
};

struct PackageLayout {
  PackageTrailer trailer;
  uint64_t fileSize = 0;
  BlockPlace gif, style, logo, sound, url, message;  // in the order they were appended
};

// Largest blocks the player reads whole. The GIF and the style go to the decoder, the logo
// and a MIDI file are small by nature; the message and the URL are a few hundred bytes when
// the packager wrote them. A WAVE sound is streamed and has no limit.
constexpr uint32_t kMaxAnimationBytes = 64u << 20;
constexpr uint32_t kMaxStyleBytes = 16u << 20;
constexpr uint32_t kMaxLogoBytes = 1u << 20;
constexpr uint32_t kMaxMidiBytes = 16u << 20;
constexpr uint32_t kMaxTextBytes = 4096;

// The layout of a package of `fileSize` bytes whose last 180 bytes are `trailer`, or the
// reason it is not a package we can show (English, one sentence).
std::optional<PackageLayout> LayoutOfPackage(const PackageTrailer& trailer, uint64_t fileSize, QString* why);

// Reads the trailer of the file at `path` and lays it out.
std::optional<PackageLayout> ReadPackageLayout(const QString& path, QString* why);

// The bytes of one block (bounded by the limits above at the caller), or empty when the
// file cannot be read there.
QByteArray ReadBlock(const QString& path, const BlockPlace& place);

}  // namespace parcelon
