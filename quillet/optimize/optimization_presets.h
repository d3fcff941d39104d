#pragma once
// The six choices of one optimisation run, in the order they are stored (24 bytes).
#include <cstdint>

namespace optimize {

struct OptimizationPresets {
  int32_t globalPalette = 1;    // 1 = quantise all frames to one new global palette
  int32_t colors = 64;          // colours of that palette, 2..256
  int32_t dither = 0;           // 1 = dither while mapping frames to it
  int32_t analyzeColors = 1;    // 1 = drop unused colours, merge palettes (global palette 0 only)
  int32_t removeRedundant = 1;  // 1 = crop frames to the pixels that change the picture
  int32_t keepComments = 0;     // 1 = keep comment blocks; 0 = drop them all
};
static_assert(sizeof(OptimizationPresets) == 24);

// The stored default presets: the defaults above, replaced by the stored 24-byte value
// when it exists as binary data of exactly that size; colours clamped to 2..256.
void LoadOptimizationPresets(OptimizationPresets& presets);
// Stores the presets as the defaults; failures are ignored.
void SaveOptimizationPresets(const OptimizationPresets& presets);

}  // namespace optimize
