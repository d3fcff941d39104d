#include "parcelon/show/text_render.h"

#include "parcelon/show/embedded_fonts.h"
#include "parcelon/show/polygon_fill.h"

#include <algorithm>
#include <cmath>

// The header is the whole rasteriser (Debian's libstb-dev); compiled here, nothing to link.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace parcelon::show {
namespace {

constexpr double kDefaultEm = 16;
constexpr double kMinEm = 6;  // the smallest size a message is shrunk to
constexpr double kMaxEm = 500;
constexpr double kShrinkStep = 0.92;  // each try is this much smaller than the last
constexpr double kItalicSlant = 0.2;  // x shift per pixel above the baseline
// Underline and strike-out of Liberation Sans, in ems (its post and OS/2 tables).
constexpr double kUnderlineBelow = 0.106, kStrokeThickness = 0.073, kStrikeAbove = 0.26;

struct Faces {
  stbtt_fontinfo regular{}, bold{};
  bool ok = false;
  Faces() {
    const auto r = RegularFontFile(), b = BoldFontFile();
    ok = stbtt_InitFont(&regular, r.data(), stbtt_GetFontOffsetForIndex(r.data(), 0)) &&
         stbtt_InitFont(&bold, b.data(), stbtt_GetFontOffsetForIndex(b.data(), 0));
  }
};

const Faces& TheFaces() {
  static const Faces faces;
  return faces;
}

const stbtt_fontinfo* Info(const void* p) { return static_cast<const stbtt_fontinfo*>(p); }

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0'; }

}  // namespace

CTextFace::CTextFace(const TextFont& font, double scale) : m_font(font) {
  const Faces& faces = TheFaces();
  m_info = font.weight >= 600 ? &faces.bold : &faces.regular;
  double em = kDefaultEm;
  if (font.height < 0) {
    em = -double(font.height);
  } else if (font.height > 0) {
    // A cell height: the em size whose ascent plus descent is that height.
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(Info(m_info), &ascent, &descent, &gap);
    const double unitsPerEm = 1.0 / stbtt_ScaleForMappingEmToPixels(Info(m_info), 1.0f);
    em = font.height * unitsPerEm / double(ascent - descent);
  }
  SetEmPixels(em * std::max(scale, 0.01));
}

void CTextFace::SetEmPixels(double em) {
  m_em = std::clamp(em, 1.0, kMaxEm);
  m_scale = stbtt_ScaleForMappingEmToPixels(Info(m_info), float(m_em));
}

double CTextFace::Ascent() const {
  int a, d, g;
  stbtt_GetFontVMetrics(Info(m_info), &a, &d, &g);
  return a * m_scale;
}

double CTextFace::Descent() const {
  int a, d, g;
  stbtt_GetFontVMetrics(Info(m_info), &a, &d, &g);
  return -d * m_scale;
}

double CTextFace::LineHeight() const {
  int a, d, g;
  stbtt_GetFontVMetrics(Info(m_info), &a, &d, &g);
  return (a - d + g) * m_scale;
}

double CTextFace::Advance(const std::u32string& text) const {
  double x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int advance, bearing;
    stbtt_GetCodepointHMetrics(Info(m_info), int(text[i]), &advance, &bearing);
    x += advance * m_scale;
    if (i + 1 < text.size()) x += stbtt_GetCodepointKernAdvance(Info(m_info), int(text[i]), int(text[i + 1])) * m_scale;
  }
  return x;
}

void CTextFace::DrawLine(RasterImage& image, PointF origin, const std::u32string& text, uint32_t color,
                         const IntRect& clipIn) const {
  const IntRect clip = Intersect(clipIn, image.Rect());
  if (clip.Empty()) return;
  const stbtt_fontinfo* info = Info(m_info);
  const float s = float(m_scale);
  std::vector<uint8_t> glyph;
  double x = origin.x;
  for (size_t i = 0; i < text.size(); ++i) {
    const int cp = int(text[i]);
    int advance, bearing;
    stbtt_GetCodepointHMetrics(info, cp, &advance, &bearing);
    const double fx = x - std::floor(x);
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBoxSubpixel(info, cp, s, s, float(fx), float(origin.y - std::floor(origin.y)), &x0, &y0,
                                        &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    // Glyphs wholly outside the clip (with room for the slant) are not rasterised.
    const int reach = m_font.italic ? int(m_em) : 0;
    const int left = PixelFloor(x) + x0, top = PixelFloor(origin.y) + y0;
    const bool visible =
        left + w + reach >= clip.left && left - reach < clip.Right() && top + h >= clip.top && top < clip.Bottom();
    if (visible && w > 0 && h > 0) {
      glyph.assign(size_t(w) * size_t(h), 0);
      stbtt_MakeCodepointBitmapSubpixel(info, glyph.data(), w, h, w, s, s, float(fx),
                                        float(origin.y - std::floor(origin.y)), cp);
      const int gx = PixelFloor(x) + x0, gy = PixelFloor(origin.y) + y0;
      for (int row = 0; row < h; ++row) {
        const int py = gy + row;
        if (py < clip.top || py >= clip.Bottom()) continue;
        // Italic: rows above the baseline move right, by a fraction of a pixel shared
        // between two neighbours so the slant stays smooth.
        const double slant = m_font.italic ? (origin.y - py) * kItalicSlant : 0;
        const int shift = int(std::floor(slant));
        const uint32_t frac = uint32_t(std::lround((slant - shift) * 256));
        uint32_t* dst = image.Row(py);
        for (int col = -1; col < w; ++col) {
          const uint32_t here = col >= 0 ? glyph[size_t(row) * size_t(w) + size_t(col)] : 0;
          const uint32_t left = col + 1 < w ? glyph[size_t(row) * size_t(w) + size_t(col + 1)] : 0;
          // Pixel (col + 1 + shift) takes `frac` of `here` and the rest of the next one.
          const uint32_t v = (here * frac + left * (256 - frac)) >> 8;
          const int px = gx + col + 1 + shift;
          if (v && px >= clip.left && px < clip.Right()) BlendOver(dst[px], color, v);
        }
      }
    }
    x += advance * m_scale;
    if (i + 1 < text.size()) x += stbtt_GetCodepointKernAdvance(info, cp, int(text[i + 1])) * m_scale;
  }
  const auto bar = [&](double centreBelowBaseline) {
    const double thick = std::max(1.0, m_em * kStrokeThickness);
    const double top = origin.y + centreBelowBaseline - thick / 2;
    const Outline o{{origin.x, top}, {x, top}, {x, top + thick}, {origin.x, top + thick}};
    FillOutlines(image, {o}, FillRule::NonZero, color, clip);
  };
  if (m_font.underline) bar(m_em * kUnderlineBelow);
  if (m_font.strikeOut) bar(-m_em * kStrikeAbove);
}

namespace {

// Breaks `text` into lines no wider than `width` (hard breaks at line feeds; a carriage
// return is dropped). `wordsFit` tells whether every word fitted whole; a word that does not
// is broken between letters.
std::vector<std::u32string> WrapText(const CTextFace& face, const std::u32string& text, double width, bool& wordsFit) {
  wordsFit = true;
  std::vector<std::u32string> lines;
  std::u32string paragraph;
  const auto wrapParagraph = [&](const std::u32string& p) {
    std::u32string line;
    size_t i = 0;
    while (i < p.size()) {
      while (i < p.size() && IsSpace(p[i]) && line.empty()) ++i;
      size_t end = i;
      while (end < p.size() && !IsSpace(p[end])) ++end;
      std::u32string word = p.substr(i, end - i);
      std::u32string candidate = line.empty() ? word : line + U' ' + word;
      if (face.Advance(candidate) <= width || word.empty()) {
        line = std::move(candidate);
      } else if (!line.empty() && face.Advance(word) <= width) {
        lines.push_back(line);
        line = word;
      } else {
        wordsFit = false;  // the word alone is wider than the box: letter by letter
        if (!line.empty()) lines.push_back(line), line.clear();
        for (char32_t c : word) {
          if (!line.empty() && face.Advance(line + c) > width) lines.push_back(line), line.clear();
          line += c;
        }
      }
      i = end;
      while (i < p.size() && IsSpace(p[i])) ++i;
    }
    lines.push_back(line);
  };
  for (char32_t c : text) {
    if (c == U'\r') continue;
    if (c == U'\n') wrapParagraph(paragraph), paragraph.clear();
    else paragraph += c;
  }
  wrapParagraph(paragraph);
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

TextLayout Fit(CTextFace& face, const IntRect& box, const std::u32string& text) {
  TextLayout layout;
  for (;;) {
    bool wordsFit;
    layout.lines = WrapText(face, text, box.width, wordsFit);
    layout.emPixels = face.EmPixels();
    const double height = double(layout.lines.size()) * face.LineHeight();
    layout.fits = wordsFit && height <= box.height;
    if (layout.fits || face.EmPixels() <= kMinEm) break;
    face.SetEmPixels(std::max(kMinEm, face.EmPixels() * kShrinkStep));
  }
  return layout;
}

}  // namespace

TextLayout FitTextToBox(const IntRect& box, const std::u32string& text, const TextFont& font, double scale) {
  CTextFace face(font, scale);
  return Fit(face, box, text);
}

TextLayout DrawTextInBox(RasterImage& image, const IntRect& box, const std::u32string& text, const TextFont& font,
                         double scale, uint32_t color) {
  CTextFace face(font, scale);
  TextLayout layout = Fit(face, box, text);
  const double lineHeight = face.LineHeight();
  const double total = double(layout.lines.size()) * lineHeight;
  // Centred down the box; text taller than the box (at the smallest size) starts at its top,
  // so its beginning is read.
  double y = box.top + std::max(0.0, (box.height - total) / 2);
  for (const std::u32string& line : layout.lines) {
    const double width = face.Advance(line);
    const double x = box.left + (box.width - width) / 2;
    face.DrawLine(image, {x, std::round(y + face.Ascent())}, line, color, box);
    if (!line.empty()) {
      const IntRect r{PixelFloor(x), PixelFloor(y), PixelFloor(width) + 2, PixelFloor(lineHeight) + 1};
      const IntRect inside = Intersect(r, box);
      if (layout.inked.Empty()) layout.inked = inside;
      else if (!inside.Empty()) {
        const int l = std::min(layout.inked.left, inside.left), t = std::min(layout.inked.top, inside.top);
        const int rr = std::max(layout.inked.Right(), inside.Right()),
                  b = std::max(layout.inked.Bottom(), inside.Bottom());
        layout.inked = {l, t, rr - l, b - t};
      }
    }
    y += lineHeight;
  }
  return layout;
}

}  // namespace parcelon::show
