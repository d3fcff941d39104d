#pragma once
// Templates of the palette commands' dialogs: the confirmation before a change that cannot be
// undone, Add, Sort by and Gradient.
#include "libs/dialogs/dialog_template.h"

namespace templates {

const dialogs::DialogTemplate& ConfirmPalette();
const dialogs::DialogTemplate& AddColors();
const dialogs::DialogTemplate& Gradient();
const dialogs::DialogTemplate& SortBy();

}  // namespace templates
