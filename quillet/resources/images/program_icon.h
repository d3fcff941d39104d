#pragma once
// The editor's program icon (quillet::IDI_MAIN_EDITOR): a grid of palette colours with a
// quill across it, drawn in code so that every size is sharp. The window, the desktop's
// launcher and the installed hicolor icons all use these pictures.
#include <QIcon>
#include <QImage>

namespace quillet {

// The icon drawn at `size` × `size` pixels (ARGB, transparent around the rounded square).
QImage DrawQuilletIcon(int size);
// The icon with the usual sizes from 16 to 256 pixels.
QIcon QuilletIcon();

}  // namespace quillet
