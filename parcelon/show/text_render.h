#pragma once
// Text in the embedded faces (stb_truetype): lines measured and drawn with kerning, italic as
// a slant of the upright face, underline, and the message's fitting into its box — words
// wrapped to the box's width, the size lowered step by step until every line fits the width
// and all lines the height, then centred.
#include "parcelon/show/raster_image.h"

#include <string>
#include <vector>

namespace parcelon::show {

// What a LOGFONT asks of the text. `height`: negative = character (em) height in pixels,
// positive = cell height (ascent plus descent), 0 = 16 pixels.
struct TextFont {
  int height = 0;
  int weight = 400;  // 600 and more: the bold face
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

class CTextFace {
 public:
  // The embedded face for `font`, sized to its height times `scale` (message boxes scaled
  // from their design size scale their text with them).
  CTextFace(const TextFont& font, double scale = 1.0);
  // The same face at a pixel em size.
  void SetEmPixels(double em);
  double EmPixels() const { return m_em; }

  double Ascent() const;
  double Descent() const;     // positive, below the baseline
  double LineHeight() const;  // ascent + descent + line gap
  double Advance(const std::u32string& text) const;

  // Draws one line with its baseline starting at `origin`, inside `clip`.
  void DrawLine(RasterImage& image, PointF origin, const std::u32string& text, uint32_t color,
                const IntRect& clip) const;

 private:
  const void* m_info;  // stbtt_fontinfo of the chosen face
  TextFont m_font;
  double m_em = 16, m_scale = 1;
};

// How the text was laid into a box.
struct TextLayout {
  std::vector<std::u32string> lines;
  double emPixels = 0;  // the size the text got (≤ the requested one)
  bool fits = false;    // false only when even the smallest size was too big
  IntRect inked;        // where it went (the lines' boxes, empty when nothing was drawn)
};

// Wraps and shrinks `text` to `box`, draws it centred (both ways), and says how.
TextLayout DrawTextInBox(RasterImage& image, const IntRect& box, const std::u32string& text, const TextFont& font,
                         double scale, uint32_t color);
// The same without drawing.
TextLayout FitTextToBox(const IntRect& box, const std::u32string& text, const TextFont& font, double scale);

}  // namespace parcelon::show
