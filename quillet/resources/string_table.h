#pragma once
// The editor's own strings (numbers 20000 and above) and the texts of its controls, which
// double as tool tips: a control's tool tip is the string with the control's id.
#include <QString>

namespace quillet {

QString QuilletString(int id, bool* found = nullptr);
// Makes the table the one platform::LoadString reads.
void InstallQuilletStrings();

}  // namespace quillet
