#pragma once
// Templates of the palette commands' dialogs: the confirmation before a change that cannot be
// undone, Add, Sort by and Gradient.
#include "libs/dialogs/dialog_template.h"

namespace templates {

const platform::DialogTemplate& ConfirmPalette();
const platform::DialogTemplate& AddColors();
const platform::DialogTemplate& Gradient();
const platform::DialogTemplate& SortBy();

}  // namespace templates
