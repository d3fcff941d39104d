#pragma once
// Each written frame's colour table chosen by the bytes it really takes, once the frames
// are cropped to what changes: a small frame seldom needs the 128 or 256 colours of the
// table it came with.
#include "quillet/optimize/frame_record.h"
#include "quillet/optimize/optimizer_options.h"

#include <vector>

namespace optimize {

// For every frame still written, the smallest of: as it is; a local table of only the
// colours its pixels use (one entry per colour, the transparent one too when a pixel is
// transparent), which lowers its code size; the global table, when that holds every colour
// it uses. Counted: the table's bytes and the image data (made here and kept for the
// writer). What a viewer sees does not change. False after an abort.
bool ChooseFrameTables(std::vector<FrameRecord>& frames, const FinalPalette& global, const OptimizerOptions& options);

}  // namespace optimize
