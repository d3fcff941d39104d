#include "quillet/optimize/lossy_coder.h"

#include "libs/gifcodec/interlace.h"
#include "libs/gifcodec/lzw_encoder.h"
#include "quillet/optimize/frame_encoding.h"

#include <array>

namespace optimize {

namespace {

constexpr uint32_t kOpaque = 0xFF000000u;

// Row y of the image for each row of the file, in file order.
std::vector<int> FileRows(int height, bool interlaced) {
  std::vector<int> rows;
  rows.reserve(size_t(height));
  gifcodec::ForEachFileRow(height, interlaced, [&](int y) {
    rows.push_back(y);
    return true;
  });
  return rows;
}

}  // namespace

CLossyCoder::CLossyCoder(int screenWidth, int screenHeight, int level, bool compatible)
    : m_level(level), m_compatible(compatible) {
  if (screenWidth <= 0 || screenHeight <= 0 || int64_t(screenWidth) * screenHeight > kMaxCompositePixels) return;
  for (CompositeInput* in : {&m_intended, &m_written}) {
    in->screenWidth = screenWidth;
    in->screenHeight = screenHeight;
  }
  m_intendedShown = std::make_unique<CCompositor>(m_intended);
  m_writtenShown = std::make_unique<CCompositor>(m_written);
}

void CLossyCoder::Encode(FrameRecord& f, const FinalPalette& palette, EncodedImage* out) {
  std::array<uint8_t, 3 * 256> rgb{};
  std::vector<uint32_t> colors(256);
  for (int i = 0; i < 256; ++i) {
    const PALETTEENTRY& e = FrameColor(f, palette, i);
    rgb[size_t(3 * i)] = e.peRed;
    rgb[size_t(3 * i + 1)] = e.peGreen;
    rgb[size_t(3 * i + 2)] = e.peBlue;
    colors[size_t(i)] = uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue;
  }
  gifcodec::LzwLossy lossy;
  lossy.rgb = rgb.data();
  lossy.transparent = f.transparencyFlag ? f.transparentIndex : -1;
  lossy.bound = LossyBound(m_level);

  // The pixels in file order, and with the composites what each is to show and what shows
  // beneath it as written (outside the screen: nothing, so such a pixel keeps its kind).
  const std::vector<int> rows = FileRows(f.height, f.interlaced != 0);
  const size_t count = f.pixels.size();
  std::vector<uint8_t> pixels(count);
  std::vector<uint32_t> target, beneath;
  const bool shown = m_intendedShown && lossy.transparent >= 0;
  if (shown) {
    target.resize(count);
    beneath.resize(count);
  }
  const std::vector<uint32_t>* intended = m_intendedShown ? &m_intendedShown->Beneath() : nullptr;
  const std::vector<uint32_t>* shownBeneath = m_writtenShown ? &m_writtenShown->Beneath() : nullptr;
  size_t k = 0;
  for (int y : rows) {
    const uint8_t* row = f.pixels.data() + size_t(y) * size_t(f.width);
    for (int x = 0; x < f.width; ++x, ++k) {
      pixels[k] = row[x];
      if (!shown) continue;
      const int sx = f.left + x, sy = f.top + y;
      const bool inside = sx >= 0 && sy >= 0 && sx < m_intended.screenWidth && sy < m_intended.screenHeight;
      const size_t at = inside ? size_t(sy) * size_t(m_intended.screenWidth) + size_t(sx) : 0;
      beneath[k] = inside ? (*shownBeneath)[at] : 0;
      target[k] = row[x] != lossy.transparent ? kOpaque | colors[row[x]] : inside ? (*intended)[at] : 0;
    }
  }
  if (shown) {
    lossy.target = target.data();
    lossy.beneath = beneath.data();
  }
  EncodeImage({.pixels = pixels.data(), .width = f.width, .height = f.height},
              EncodeRule{m_compatible, true, 0, &lossy}, out);
  // On a few pixels the exact stream the choices made (its other forms of pixels that look
  // the same either way included) can be the smaller one.
  if (f.hasEncoded && f.encoded.data.size() <= out->data.size()) *out = std::move(f.encoded);
  if (!m_intendedShown) return;

  // What a decoder shows of it, for the frames after it.
  std::vector<uint8_t> decoded, written(count);
  if (!gifcodec::LzwDecode(out->data, out->minCodeSize, count, &decoded)) decoded = pixels;  // not expected
  k = 0;
  for (int y : rows) {
    std::copy_n(decoded.data() + k, size_t(f.width), written.data() + size_t(y) * size_t(f.width));
    k += size_t(f.width);
  }
  Shown(f, colors, std::move(written));
}

void CLossyCoder::Shown(const FrameRecord& f, const std::vector<uint32_t>& colors, std::vector<uint8_t> written) {
  CompositeFrame frame;
  frame.left = f.left;
  frame.top = f.top;
  frame.width = f.width;
  frame.height = f.height;
  frame.colors = colors;
  frame.transparentIndex = f.transparencyFlag ? f.transparentIndex : -1;
  frame.disposal = f.disposal;
  frame.delay = f.delay;
  m_written.frames.push_back(frame);
  m_written.frames.back().pixels = std::move(written);
  frame.pixels = f.pixels;
  m_intended.frames.push_back(std::move(frame));
  m_intendedShown->Next();
  m_writtenShown->Next();
  // Only the frame just drawn is needed again (its disposal, by its rectangle).
  for (CompositeInput* in : {&m_intended, &m_written}) {
    if (in->frames.size() < 2) continue;
    std::vector<uint8_t>& old = in->frames[in->frames.size() - 2].pixels;
    old.clear();
    old.shrink_to_fit();
  }
}

}  // namespace optimize
