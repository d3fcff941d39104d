#pragma once
// The message fonts carried inside the player: Liberation Sans Regular and Bold (SIL Open
// Font License, which allows embedding), metric-compatible with Arial, the face packages
// are usually made with. The files are taken from Debian's fonts-liberation when the player
// is built; nothing of them is kept in the source tree.
#include <cstddef>
#include <cstdint>
#include <span>

namespace parcelon::show {

std::span<const uint8_t> RegularFontFile();
std::span<const uint8_t> BoldFontFile();

}  // namespace parcelon::show
