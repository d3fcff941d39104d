#pragma once
// Sort by and Gradient: both rewrite the colours of the selected entries as a group and put
// the results back at the selected indices in ascending order.
#include "libs/imaging/cpalette.h"

#include <vector>

namespace palette {

// The Sort by keys, in the order of the dialog's buttons.
enum SortKey { kSortRed = 0, kSortGreen, kSortBlue, kSortHue, kSortSaturation, kSortBrightness };

// Ascending by the key's chain (red: red, green, blue; green: green, blue, red; blue: blue,
// red, green; hue: hue, saturation, brightness; saturation: saturation, brightness, hue;
// brightness: brightness, hue, saturation). An undefined hue (a grey) counts as hue 0. Colours
// equal in the whole chain keep their order. A key outside 0..5 sorts by red.
void SortColors(std::vector<platform::PALETTEENTRY>& colors, int key);
// The same order as positions: element k is the position in `colours` of the k-th sorted colour
// (a palette entry's own new place, which its colour alone cannot tell among equal colours).
std::vector<size_t> SortOrder(const std::vector<platform::PALETTEENTRY>& colors, int key);

// n colours from `from` to `to` (n >= 2; fewer gives what fits): both ends exact, the steps
// in between in integer arithmetic per channel, the remainder carried forward every
// diff / remainder steps and absorbed by the last entry.
std::vector<platform::PALETTEENTRY> GradientRamp(platform::PALETTEENTRY from, platform::PALETTEENTRY to, int n);

}  // namespace palette
