#pragma once
// Whether a GIF can go into a package: the packager copies the animation byte for byte, and
// only the player decodes it, so a file that is not a GIF (a text file named .gif, a file
// cut after its header) would be packed and then reported as damaged by every copy of the
// package. It is read here as the player reads it (the format's size and pixel limits),
// before anything is built.
#include "libs/text/expected.h"

#include <QString>

namespace parcelon {

// Done when the file is a GIF with at least one frame the player can show; otherwise what is
// wrong with it, in the dialog's language (one line).
text::Expected<void, QString> CheckPackedGif(const QString& path);

}  // namespace parcelon
