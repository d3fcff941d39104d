#pragma once
// Shrinking every frame after the first to the pixels that change the picture.
#include "quillet/optimize/frame_record.h"
#include "quillet/optimize/optimizer_options.h"
#include "quillet/optimize/optimizer_run.h"

#include <vector>

namespace optimize {

struct NeededBox {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
};

// The bounding box of the non-zero cells of a width × height byte map (stride = width);
// false when every cell is 0.
bool FindNeededBounds(const uint8_t* map, int width, int height, NeededBox* box);

// Frames from the second on are cropped to the pixels that differ from what the earlier
// frames (in their state at that moment) show there; unchanged pixels inside the crop turn
// transparent when that compresses better; a frame with nothing new is dropped and its
// delay given to the nearest earlier kept frame. `neededMap` holds at least the largest
// width × height. False after an abort or an allocation failure (error recorded); the frames
// handled so far keep their changes. With options.sizeDriven the choice of which unchanged
// pixels turn transparent (all, none, or only those in long runs) goes by the bytes our
// encoder really writes; otherwise by EstimateLzwSize, all or none.
bool RemoveRedundantPixels(std::vector<FrameRecord>& frames, FinalPalette& palette, std::vector<uint8_t>& neededMap,
                           COptimizerRun& run, const OptimizerOptions& options = OptimizerOptions{});

}  // namespace optimize
