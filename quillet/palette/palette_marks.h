#pragma once
// What the palette window tells about each entry's use: how many pixels use it in the frame
// shown and in all the frames shown through the same palette, which entries nothing uses and
// which repeat a colour an earlier entry has. The editor counts (from its document); the
// window only shows.
#include "libs/imaging/cpalette.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace palette {

struct EntryUsage {
  std::array<uint64_t, 256> inFrame{};    // pixels of the frame shown, per entry
  std::array<uint64_t, 256> inPalette{};  // pixels of every frame on this palette, per entry
  int framesOnPalette = 0;                // how many frames those are
};

// Entries 0..count-1 no pixel on the palette uses, ascending.
std::vector<int> UnusedEntries(const EntryUsage& usage, int count);
// For each of entries 0..count-1: the first earlier entry with the same colour, else -1.
std::vector<int> DuplicateOf(const std::vector<platform::PALETTEENTRY>& entries, int count);

// "Index 5: #ff0000 (255, 0, 0)\nPixels: 120 in this frame, 480 on this palette (frames
// using it: 4)" (worded so that a count of 1 reads right) and, where it applies, "\nNot used by any frame" or "\nThe
// same color as index 2".
QString UsageTipText(int index, const platform::PALETTEENTRY& color, const EntryUsage& usage, int duplicateOf);

}  // namespace palette
