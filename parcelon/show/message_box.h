#pragma once
// The message window's picture: the style picture at the window's size (or a plain box), the
// text wrapped and shrunk into the style's text area, centred.
//
// The text area: the shipped styles each have theirs, inside the picture's open part (the
// scroll's parchment between its rollers and above its seal, the cloud's middle, the blue
// window's pane); they are known by a fingerprint of the file. Any other style uses the
// package's own box: the trailer's four constants (20, 20, 220, 220) are left, top, right,
// bottom in a 240 × 240 design space laid over the picture. Either way the area scales with
// the picture to the window's size.
#include "parcelon/show/raster_image.h"
#include "parcelon/show/text_render.h"

#include <cstdint>
#include <span>
#include <string>

namespace parcelon::show {

constexpr int kDesignSide = 240;

// A shipped style's text area in its picture's own pixels, when `style` is one of them.
bool ShippedTextArea(std::span<const uint8_t> style, IntRect& area);

// The text area for a window of `window` pixels showing `style` whose own size is `picture`.
IntRect TextAreaFor(std::span<const uint8_t> style, int pictureWidth, int pictureHeight, const uint32_t (&constants)[4],
                    int windowWidth, int windowHeight);

struct MessageLook {
  RasterImage picture;  // at the window's size; empty: a plain box is drawn
  std::u32string text;
  TextFont font;
  uint32_t color = 0xFF000000u;
  IntRect textArea;
};

// The window's picture; `layout` (may be null) says how the text was fitted.
RasterImage RenderMessage(const MessageLook& look, int width, int height, TextLayout* layout = nullptr);

// 64-bit FNV-1a, the fingerprint of a style file.
uint64_t Fingerprint(std::span<const uint8_t> bytes);

}  // namespace parcelon::show
