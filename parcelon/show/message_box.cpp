#include "parcelon/show/message_box.h"

#include <algorithm>

namespace parcelon::show {
namespace {

constexpr uint32_t kPlainBox = 0xFFF0F0F0u, kPlainEdge = 0xFFA0A0A0u;

// The shipped styles (parcelon/tools/program_pictures.cpp draws them; a test checks that
// this table knows each of them as they are drawn today).
struct ShippedStyle {
  uint64_t fingerprint;
  size_t size;
  IntRect area;
};
constexpr ShippedStyle kShipped[] = {
    {0x914e177c895cfb46ull, 424, {40, 18, 120, 90}},  // scroll.emf, 200 × 140: between the rollers, above the seal
    {0x2ed81f85d23af03aull, 340, {42, 38, 116, 64}},  // cloud.emf, 200 × 150: the middle of the cloud
    {0xbf4a0571bb62157aull, 529, {10, 27, 140, 62}},  // blue_window.gif, 160 × 100: the pane under the title bar
};

}  // namespace

uint64_t Fingerprint(std::span<const uint8_t> bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint8_t b : bytes) h = (h ^ b) * 0x100000001b3ull;
  return h;
}

bool ShippedTextArea(std::span<const uint8_t> style, IntRect& area) {
  const uint64_t f = Fingerprint(style);
  for (const ShippedStyle& s : kShipped)
    if (s.fingerprint == f && s.size == style.size()) {
      area = s.area;
      return true;
    }
  return false;
}

IntRect TextAreaFor(std::span<const uint8_t> style, int pw, int ph, const uint32_t (&c)[4], int ww, int wh) {
  IntRect own;
  if (pw > 0 && ph > 0 && ShippedTextArea(style, own)) {
    const auto x = [&](int v) { return int(int64_t(v) * ww / pw); };
    const auto y = [&](int v) { return int(int64_t(v) * wh / ph); };
    return {x(own.left), y(own.top), x(own.Right()) - x(own.left), y(own.Bottom()) - y(own.top)};
  }
  uint32_t l = c[0], t = c[1], r = c[2], b = c[3];
  // Constants that make no box inside the design space (a damaged record): the standard box.
  if (!(l < r && t < b && r <= uint32_t(kDesignSide) && b <= uint32_t(kDesignSide))) l = 20, t = 20, r = 220, b = 220;
  const auto x = [&](uint32_t v) { return int(int64_t(v) * ww / kDesignSide); };
  const auto y = [&](uint32_t v) { return int(int64_t(v) * wh / kDesignSide); };
  return {x(l), y(t), x(r) - x(l), y(b) - y(t)};
}

RasterImage RenderMessage(const MessageLook& look, int width, int height, TextLayout* layout) {
  RasterImage image(width, height);
  if (look.picture.Empty()) {
    image.Fill(kPlainBox);
    for (int x = 0; x < width; ++x) image.SetPixel(x, 0, kPlainEdge), image.SetPixel(x, height - 1, kPlainEdge);
    for (int y = 0; y < height; ++y) image.SetPixel(0, y, kPlainEdge), image.SetPixel(width - 1, y, kPlainEdge);
  } else {
    DrawScaled(image, image.Rect(), look.picture);
  }
  const TextLayout fitted = DrawTextInBox(image, look.textArea, look.text, look.font, 1.0, look.color);
  if (layout) *layout = fitted;
  return image;
}

}  // namespace parcelon::show
