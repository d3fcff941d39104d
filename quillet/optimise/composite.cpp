/*
 * Plays GIF frames onto a canvas as a viewer would show them, and compares two animations by what
 * is on screen. Frames come from an open document or from a file read with giflib, both turned
 * into a CompositeInput. CCompositor draws one frame per Next call, after disposing of the one
 * before. A canvas pixel is 0xFFRRGGBB where something was drawn and 0 where nothing is. MeanPsnr
 * runs two compositors side by side and averages the PSNR at the start of each reference frame.
 */
#include "quillet/optimise/composite.h"

#include "quillet/document/ag_doc.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace optimise {

namespace {

void DrawFrame(const CompositeFrame& f, int screenWidth, int screenHeight, std::vector<uint32_t>& canvas) {
  // Opaque colours by index, with indices past the frame's palette black.
  uint32_t colours[256];
  for (size_t i = 0; i < 256; ++i) colours[i] = 0xFF000000u | (i < f.colours.size() ? f.colours[i] & 0xFFFFFFu : 0);
  const int x0 = std::max(f.left, 0), x1 = std::min(f.left + f.width, screenWidth);
  const int y0 = std::max(f.top, 0), y1 = std::min(f.top + f.height, screenHeight);
  if (x0 >= x1 || f.pixels.size() < size_t(f.width) * size_t(f.height)) return;
  for (int y = y0; y < y1; ++y) {
    // Skips the columns cut off at the left: with left at -3 each row starts at its column 3.
    const uint8_t* src = f.pixels.data() + size_t(y - f.top) * size_t(f.width) + size_t(x0 - f.left);
    uint32_t* dst = canvas.data() + size_t(y) * size_t(screenWidth) + size_t(x0);
    // A transparentIndex of -1 matches no 8-bit index, so every pixel is drawn.
    for (int x = 0; x < x1 - x0; ++x)
      if (src[x] != f.transparentIndex) dst[x] = colours[src[x]];
  }
}

// Clears to 0, which means nothing drawn, rather than to a background colour.
void ClearRect(const CompositeFrame& f, int screenWidth, int screenHeight, std::vector<uint32_t>& canvas) {
  const int x0 = std::max(f.left, 0), y0 = std::max(f.top, 0);
  const int x1 = std::min(f.left + f.width, screenWidth), y1 = std::min(f.top + f.height, screenHeight);
  for (int y = y0; y < y1; ++y)
    std::fill_n(canvas.begin() + ptrdiff_t(size_t(y) * size_t(screenWidth) + size_t(x0)), std::max(x1 - x0, 0), 0u);
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int err = 0;
    DGifCloseFile(gif, &err);
  }
};

std::vector<uint32_t> Colours(const ColorMapObject* map) {
  std::vector<uint32_t> out;
  if (!map) return out;
  for (int i = 0; i < map->ColorCount; ++i) {
    const GifColorType& c = map->Colors[i];
    out.push_back((uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue);
  }
  return out;
}

// Undrawn pixels take the background colour first, so an undrawn pixel equals one drawn in that
// colour. With 100 pixels and a single channel off by 30, the sum is 900, the mean square error
// 900 / 300 = 3 and the result about 43.4 dB. Equal images would divide by zero and give cap
// instead.
double Psnr(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t background, double cap) {
  auto flat = [background](uint32_t p) { return (p >> 24) ? p & 0xFFFFFFu : background; };
  uint64_t sum = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    const uint32_t pa = flat(a[i]), pb = flat(b[i]);
    for (int shift : {16, 8, 0}) {
      const int d = int((pa >> shift) & 0xFF) - int((pb >> shift) & 0xFF);
      sum += uint64_t(d * d);
    }
  }
  if (a.empty() || sum == 0) return cap;
  const double mse = double(sum) / (double(a.size()) * 3.0);
  return std::min(cap, 10.0 * std::log10(255.0 * 255.0 / mse));
}

}  // namespace

CCompositor::CCompositor(const CompositeInput& input) : m_input(input) {
  const size_t area = size_t(std::max(input.screenWidth, 0)) * size_t(std::max(input.screenHeight, 0));
  m_canvas.assign(area, 0u);
}

// Runs when the next frame is due, so the image handed out in between still shows the frame being
// disposed of.
void CCompositor::DisposePrevious() {
  if (m_next == 0) return;
  const CompositeFrame& f = m_input.frames[m_next - 1];
  if (f.disposal == 2) ClearRect(f, m_input.screenWidth, m_input.screenHeight, m_canvas);
  // After the swap m_saved holds the discarded image, which Next overwrites before it is read
  // again.
  if (f.disposal == 3) m_canvas.swap(m_saved);
}

bool CCompositor::Next() {
  if (m_next >= m_input.frames.size()) return false;
  DisposePrevious();
  const CompositeFrame& f = m_input.frames[m_next++];
  // Taken after the previous frame's disposal and before this frame is drawn, since that is the
  // state to return to.
  if (f.disposal == 3) m_saved = m_canvas;
  DrawFrame(f, m_input.screenWidth, m_input.screenHeight, m_canvas);
  m_delay = f.delay;
  return true;
}

std::vector<ShownImage> CompositeFrames(const CompositeInput& input) {
  std::vector<ShownImage> out;
  CCompositor c(input);
  while (c.Next()) out.push_back(ShownImage{c.Image(), c.Delay()});
  return out;
}

// Joins neighbours only: two equal images with delays 10 and 20 become one with 30, but an image
// that comes back after a different one stays separate.
std::vector<ShownImage> MergeTimeline(std::vector<ShownImage> images) {
  std::vector<ShownImage> out;
  for (ShownImage& image : images) {
    if (!out.empty() && out.back().pixels == image.pixels) {
      out.back().delay += image.delay;
      continue;
    }
    out.push_back(std::move(image));
  }
  return out;
}

CompositeInput CompositeInputFromDocument(const CAGDoc& doc) {
  CompositeInput in;
  if (!doc.GetHeader()) return in;
  in.screenWidth = doc.GetHeader()->Width();
  in.screenHeight = doc.GetHeader()->Height();
  platform::PALETTEENTRY global[256] = {};
  doc.GetHeader()->GetColors(0, 256, global);
  for (int n = 0; n < doc.GetFrameCount(); ++n) {
    const CGifNode* node = doc.GetFrame(n);
    CompositeFrame f;
    node->GetOffset(f.left, f.top);
    node->GetSize(f.width, f.height);
    f.pixels.assign(node->GetPixels(), node->GetPixels() + size_t(f.width) * size_t(f.height));
    const platform::PALETTEENTRY* colours = node->GetLocalPalette() ? node->GetLocalPalette()->entries : global;
    for (int i = 0; i < 256; ++i)
      f.colours.push_back((uint32_t(colours[i].peRed) << 16) | (uint32_t(colours[i].peGreen) << 8) | colours[i].peBlue);
    f.transparentIndex = node->GetTransparentIndex();
    f.disposal = node->GetDisposal();
    f.delay = node->GetDelay();
    in.frames.push_back(std::move(f));
  }
  return in;
}

// Everything is decoded before *input is touched, so a failure leaves it as it was.
bool LoadCompositeInput(const QString& path, CompositeInput* input, QString* error) {
  int err = 0;
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpenFileName(path.toLocal8Bit().constData(), &err));
  if (!gif) {
    if (error) *error = QString::fromUtf8(GifErrorString(err));
    return false;
  }
  if (DGifSlurp(gif.get()) != GIF_OK) {
    if (error) *error = QString::fromUtf8(GifErrorString(gif->Error));
    return false;
  }
  *input = CompositeInput{};
  input->screenWidth = gif->SWidth;
  input->screenHeight = gif->SHeight;
  const std::vector<uint32_t> global = Colours(gif->SColorMap);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    CompositeFrame f;
    f.left = image.ImageDesc.Left;
    f.top = image.ImageDesc.Top;
    f.width = image.ImageDesc.Width;
    f.height = image.ImageDesc.Height;
    f.pixels.assign(image.RasterBits, image.RasterBits + size_t(f.width) * size_t(f.height));
    f.colours = image.ImageDesc.ColorMap ? Colours(image.ImageDesc.ColorMap) : global;
    GraphicsControlBlock gcb;
    // Without a graphics control block the call fails and the frame keeps CompositeFrame's
    // defaults.
    if (DGifSavedExtensionToGCB(gif.get(), i, &gcb) == GIF_OK) {
      f.transparentIndex = gcb.TransparentColor;
      f.disposal = gcb.DisposalMode;
      f.delay = gcb.DelayTime;
    }
    input->frames.push_back(std::move(f));
  }
  return true;
}

// Each reference frame counts the same, whatever its delay. A result of -1 means that the
// animations cannot be compared.
double MeanPsnr(const CompositeInput& reference, const CompositeInput& test, uint32_t background, double cap) {
  if (reference.frames.empty() || test.frames.empty() || reference.screenWidth != test.screenWidth ||
      reference.screenHeight != test.screenHeight)
    return -1;
  auto starts = [](const CompositeInput& in) {
    std::vector<long long> t(in.frames.size());
    long long now = 0;
    for (size_t i = 0; i < in.frames.size(); ++i) {
      t[i] = now;
      now += in.frames[i].delay;
    }
    return t;
  };
  const std::vector<long long> refStart = starts(reference), testStart = starts(test);
  // Both run forwards only: the image picked below does not go back as t grows, so cmp never has
  // to start over.
  CCompositor ref(reference), cmp(test);
  size_t shown = 0;  // test images drawn so far
  double total = 0;
  for (size_t i = 0; i < reference.frames.size(); ++i) {
    ref.Next();
    // The test image on screen at the same moment: the last one starting at or before it;
    // among those starting at exactly that moment (after delays of 0) the one of the same rank.
    const long long t = refStart[i];
    // With reference starts 0, 10, 10 the frame at index 2 has rank 1.
    size_t rank = 0;
    while (rank < i && refStart[i - rank - 1] == t) ++rank;
    // The range from first to last holds the test images starting exactly at t. With test starts 0
    // and 20, t = 10 gives first = last = 1 and picks image 0, while t = 20 gives 1 and 2 and
    // picks image 1. The searches need starts that do not decrease, so delays must not be
    // negative.
    const size_t last = size_t(std::upper_bound(testStart.begin(), testStart.end(), t) - testStart.begin());
    const size_t first = size_t(std::lower_bound(testStart.begin(), testStart.end(), t) - testStart.begin());
    size_t pick = last ? last - 1 : 0;
    if (first < last) pick = std::min(first + rank, last - 1);
    while (shown <= pick && cmp.Next()) ++shown;
    total += Psnr(ref.Image(), cmp.Image(), background, cap);
  }
  return total / double(reference.frames.size());
}

}  // namespace optimise
