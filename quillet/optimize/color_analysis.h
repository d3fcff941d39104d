#pragma once
// Dropping colours no pixel uses and merging palettes into the final one.
#include "quillet/optimize/frame_record.h"

namespace optimize {

// Puts the colours a frame uses (marks: 0 unused, 1 used, 2 the transparent index in use)
// into `target`, reusing identical entries, and gives every used source index its target
// index in `map`. `freeSlot` is a target index appended only as some earlier frame's
// transparent colour, which one later colour may take over (-1 none). False, with neither
// `target`, `map` nor `freeSlot` changed, when the colours do not fit in 256 entries.
bool MergeUsedColors(FinalPalette& target, const PALETTEENTRY* source, const uint8_t* marks, uint8_t* map,
                     int& freeSlot);

}  // namespace optimize
