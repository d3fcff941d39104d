#pragma once
// The global table's order by use: frames that use few colours find them at its first
// indices, where a smaller code size then holds them (small frames of a 128-colour table
// coded at 3 bits instead of 7).
#include "quillet/optimize/frame_record.h"
#include "quillet/optimize/optimizer_options.h"

#include <vector>

namespace optimize {

// Reorders `global` and every frame on it, the colours of the frames with the fewest first,
// when the frames then take fewer bytes in all (each frame's data as written: remapped code
// for code at its width, or made again at the smaller code size when that is smaller). Each
// written frame on the global table is given its data (hasEncoded) if it has none. What a
// viewer sees does not change. False only when memory runs out for a packed frame (the run
// then fails).
bool OrderGlobalByUse(std::vector<FrameRecord>& frames, FinalPalette& global, const OptimizerOptions& options);

}  // namespace optimize
