#pragma once
// A seed for the random positions: from /dev/urandom, else the clock and the process id.
// (std::random_device of the static C++ library would need a C library of 2022.)
#include <cstdint>

namespace parcelon::linuxplayer {

uint32_t RandomSeed();

}  // namespace parcelon::linuxplayer
