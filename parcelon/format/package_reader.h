#pragma once
// Reading a package from the end of a player's own file: the trailer, then the places of
// the appended blocks. Nothing is trusted: every size is checked against the file, every
// code against the values our writer produces, before a byte of a block is read. Both
// players (Linux and Windows) read packages through this one reader.
#include "libs/text/expected.h"
#include "parcelon/format/gif_frames.h"
#include "parcelon/format/package_trailer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace parcelon {

// Random access to the package's bytes: reads `length` bytes at `offset` into `out`;
// false when they cannot be read.
struct PackageBytes {
  uint64_t size = 0;
  std::function<bool(uint64_t offset, uint32_t length, char* out)> readAt;
};

// The file at `path` as package bytes (its size when opened; the file stays open as long
// as a copy of the result lives). Size 0 and no reader when it cannot be opened.
// (package_file.cpp; the Windows player has its own, over the system's file calls.)
PackageBytes OpenPackageFile(const std::filesystem::path& path);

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

// Largest blocks a player reads whole. The GIF and the style go to the decoder, the logo
// and a MIDI file are small by nature; the message and the URL are a few hundred bytes when
// the packager wrote them. A WAVE sound is streamed (Linux) or played from memory
// (Windows, which bounds it itself).
constexpr uint32_t kMaxAnimationBytes = 64u << 20;
constexpr uint32_t kMaxStyleBytes = 16u << 20;
constexpr uint32_t kMaxLogoBytes = 1u << 20;
constexpr uint32_t kMaxMidiBytes = 16u << 20;
constexpr uint32_t kMaxTextBytes = 4096;

// Limits for the animation itself, larger than a style picture's: 16 Mpixels and 256 MiB a
// frame (one frame is held at a time), and a logical screen (the canvas, held twice while
// a frame restores the previous one) of 16 Mpixels. The players read the animation with
// them, and the packager checks an animation with them before it packs it.
constexpr GifLimits kAnimationLimits{uint64_t(1) << 24, uint64_t(256) << 20, uint64_t(1) << 24};

// The layout of a package of `fileSize` bytes whose last 180 bytes are `trailer`, or the
// reason it is not a package we can show (English, one sentence).
text::Expected<PackageLayout, std::string> LayoutOfPackage(const PackageTrailer& trailer, uint64_t fileSize);

// Reads the trailer of `bytes` and lays it out.
text::Expected<PackageLayout, std::string> ReadPackageLayout(const PackageBytes& bytes);

// The bytes of one block (the caller bounds its size by the limits above), or empty when
// they cannot be read.
std::string ReadBlock(const PackageBytes& bytes, const BlockPlace& place);

}  // namespace parcelon
