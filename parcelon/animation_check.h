#pragma once
// Whether a GIF can go into a package: the packager copies the animation byte for byte, and
// only the player decodes it, so a file that is not a GIF (a text file named .gif, a file
// cut after its header) would be packed and then reported as damaged by every copy of the
// package. It is read here as the player reads it, before anything is built.
#include "parcelon/gif_decoder.h"

#include <QString>

namespace parcelon {

// The player shows no animation larger than this, and reads frames within these limits.
constexpr uint64_t kMaxPackedGifBytes = uint64_t(64) << 20;
constexpr GifLimits kPackedGifLimits{uint64_t(1) << 24, uint64_t(256) << 20};

// Empty when the file is a GIF with at least one frame the player can show; otherwise what is
// wrong with it, in the dialog's language (one line).
QString PackedGifProblem(const QString& path);

}  // namespace parcelon
