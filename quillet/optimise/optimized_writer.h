#pragma once
// Writing the optimised frames as a GIF89a file.
#include "quillet/optimise/optimiser_context.h"

#include <QString>

namespace optimise {

// The screen with the final palette, the looping block, the comments the presets keep
// (and the personal comment of the settings), the frames not dropped, the trailer; the
// file is replaced only when all of it was written. False on failure (recorded) or abort.
bool WriteOptimizedGif(COptimiserContext& ctx, const QString& path);

}  // namespace optimise
