#pragma once
// How far an optimisation run may go beyond the editor's own rules. The default value is the
// editor's wizard: every choice made exactly by those rules. quillet-cli asks for Smallest().
namespace optimize {

struct OptimizerOptions {
  static constexpr int kDefaultSlack = 800;  // about 16 levels in each of red, green and blue
  static constexpr int kDefaultLossy = 80, kMaxLossy = 200;

  bool ownEncoder = false;      // our LZW: the frame's smallest code size, reset or frozen
                                // dictionary per frame, whichever is smaller
  bool compatible = false;      // with ownEncoder: never a frozen dictionary, clears early
  bool sizeDriven = false;      // frame choices (which unchanged pixels turn transparent)
                                // decided by the real compressed size
  bool compactPalette = false;  // no unused background entry at the head of the palette
  int effort = 2;               // 1..3: 3 also compares both reset rules for every candidate
  int mappingSlack = 0;         // global palette, no dither: a pixel keeps the index shown at
                                // its place (or its left neighbour's) when that entry is within
                                // this squared RGB distance beyond the nearest (and within
                                // four times the frame's mean error); with dither (any slack above
                                // 0): a pixel whose colour has not changed keeps the index
                                // shown there; 0 = every frame mapped afresh
  int trialThreads = 1;         // a frame's candidate streams made side by side on up to this
                                // many threads (the same file on any number)
  int lossy = 0;                // with ownEncoder, 0..kMaxLossy: how far a pixel's colour may
                                // stray so that an LZW code covers more pixels (LossyBound);
                                // 0 = lossless

  static OptimizerOptions Smallest() {
    OptimizerOptions o;
    o.ownEncoder = o.sizeDriven = o.compactPalette = true;
    o.mappingSlack = kDefaultSlack;
    return o;
  }
};

}  // namespace optimize
