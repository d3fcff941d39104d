#pragma once
// Which palette entries the frames really use: the pixels of each entry in every frame that
// shows through one palette (the global palette: every frame without a local one; a local
// palette: its own frame). The palette window's tool tips and marks, Select Unused and
// quillet-cli's `palette --usage` count the same way: every pixel of a frame's rectangle by
// its index, transparent ones too (their index is in use: deleting it would change them).
#include "libs/imaging/cpalette.h"

#include <array>
#include <cstdint>
#include <vector>

class CAGDoc;

namespace document {

using EntryCounts = std::array<uint64_t, 256>;

struct PaletteUsage {
  int localFrame = -1;                         // -1: the global palette, else the frame that owns it
  std::vector<platform::PALETTEENTRY> colors;  // the palette's entries (its count)
  std::vector<int> frames;                     // the frames shown through it, 0-based, in order
  std::vector<EntryCounts> perFrame;           // pixels per entry, one row per frame of `frames`
  EntryCounts total{};                         // over all those frames

  // Entries of the palette no pixel uses.
  std::vector<int> Unused() const;
  // Entries whose colour an entry before them already has.
  std::vector<int> Duplicates() const;
};

// The palette frame `frame` is shown through, with its usage.
PaletteUsage UsageOfFramePalette(const CAGDoc& doc, int frame);
// Every palette of the document: the global one first (also when no frame uses it), then
// each local one in frame order.
std::vector<PaletteUsage> AllPaletteUsages(const CAGDoc& doc);

}  // namespace document
