#pragma once
// String resources by number. Each program installs its own table at start (tests do the
// same in their main); dialogs use it for control texts and tool tips.
#include <QString>

namespace platform {

// Returns the text of string `id`; sets *found to whether the table has it.
using StringLookup = QString (*)(int id, bool* found);

void SetStringLookup(StringLookup lookup);
QString LoadString(int id, bool* found = nullptr);

}  // namespace platform
