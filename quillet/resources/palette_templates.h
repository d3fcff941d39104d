#pragma once
// Templates of the palette commands' dialogs: the confirmation before a change that cannot be
// undone, Add, Sort by and Gradient.
#include "libs/platform/dialog_template.h"

namespace templates {

constexpr int kConfirmPalette = 140;
constexpr int kAddColors = 208;
constexpr int kGradient = 206;
constexpr int kSortBy = 260;

const platform::DialogTemplate& ConfirmPalette();
const platform::DialogTemplate& AddColors();
const platform::DialogTemplate& Gradient();
const platform::DialogTemplate& SortBy();

}  // namespace templates
