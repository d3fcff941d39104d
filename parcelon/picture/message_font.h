#pragma once
// The message font of a package as Qt draws it. Face names are kept as the record has
// them; a face that is not installed (Arial, on most Linux desktops) is found by fontconfig,
// whose metric aliases draw Arial as Liberation Sans (Debian: fonts-liberation), so text
// keeps the width it had where the package was made.
#include "parcelon/format/package_trailer.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace parcelon {

// The face name of the record (UTF-8, at most 32 bytes); "Arial" when it is empty.
QString FaceNameOf(const LOGFONTA& font);

// Height: negative = character height in pixels, positive = cell height (character plus
// internal leading), 0 = 16 pixels; weight 0 = 400, else 1..1000 as given; italic,
// underline and strike-out as flags. Sizes beyond 1..500 pixels are clamped.
QFont FontFromLogFont(const LOGFONTA& font);

// 0x00BBGGRR; the top byte (palette-relative flags) is ignored.
QColor ColorOfColorref(uint32_t color);

}  // namespace parcelon
