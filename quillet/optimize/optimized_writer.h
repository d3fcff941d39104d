#pragma once
// Writing the optimised frames as a GIF89a file.
#include "quillet/optimize/optimizer_context.h"

#include <QString>

namespace optimize {

// The screen with the final palette, the looping block, the comments the presets keep
// (and the personal comment of the settings), the frames not dropped, the trailer; the
// file is replaced only when all of it was written. False on failure (recorded) or abort.
// With `memory`, the file's bytes go there instead and `path` only names it in messages.
bool WriteOptimizedGif(COptimizerContext& ctx, const QString& path, QByteArray* memory = nullptr);

}  // namespace optimize
