/*
 * Rebuilds the images an animation shows on screen and measures how far two animations differ.
 * Input comes from an open document or from a GIF decoded by giflib, in one common form.
 * CCompositor then plays the frames in order on a single canvas: each Next disposes of the
 * previous frame, saves the canvas if needed, and draws. MeanPsnr steps two such players side by
 * side over a shared window and averages the score over the reference frames.
 */
#include "quillet/optimize/composite.h"

#include "quillet/document/ag_doc.h"

#include "libs/files/read_file.h"
#include "libs/gifcodec/ani_gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace optimize {

namespace {

// The part of a frame inside the window, in screen coordinates; empty when none.
CompositeRect Clip(const CompositeFrame& f, const CompositeRect& w) {
  // A frame at left 10 and 20 wide in a window from 0 to 16 gives left 10 and width min(30, 16) -
  // 10 = 6. Without overlap the difference is negative and becomes 0.
  CompositeRect r;
  r.left = std::max(f.left, w.left);
  r.top = std::max(f.top, w.top);
  r.width = std::max(0, std::min(f.left + f.width, w.left + w.width) - r.left);
  r.height = std::max(0, std::min(f.top + f.height, w.top + w.height) - r.top);
  return r;
}

void DrawFrame(const CompositeFrame& f, const CompositeRect& w, std::vector<uint32_t>& canvas) {
  // Opaque colours by index, with indices past the frame's palette black.
  uint32_t colors[256];
  // The top byte 0xFF marks a drawn pixel, which keeps opaque black apart from 0, the value of a
  // transparent one.
  for (size_t i = 0; i < 256; ++i) colors[i] = 0xFF000000u | (i < f.colors.size() ? f.colors[i] & 0xFFFFFFu : 0);
  const CompositeRect r = Clip(f, w);
  // A frame with fewer pixels than its size calls for is not drawn, since the row copies below
  // would read past its end.
  if (r.width == 0 || f.pixels.size() < size_t(f.width) * size_t(f.height)) return;
  for (int y = r.top; y < r.top + r.height; ++y) {
    // Source offsets count from the frame's corner and target offsets from the window's, so a
    // clipped frame still lands in the right place.
    const uint8_t* src = f.pixels.data() + size_t(y - f.top) * size_t(f.width) + size_t(r.left - f.left);
    uint32_t* dst = canvas.data() + size_t(y - w.top) * size_t(w.width) + size_t(r.left - w.left);
    for (int x = 0; x < r.width; ++x)
      if (src[x] != f.transparentIndex) dst[x] = colors[src[x]];
  }
}

// Clearing makes the rectangle transparent; no background colour is written into the canvas.
void ClearRect(const CompositeFrame& f, const CompositeRect& w, std::vector<uint32_t>& canvas) {
  const CompositeRect r = Clip(f, w);
  for (int y = r.top; y < r.top + r.height; ++y)
    std::fill_n(canvas.begin() + ptrdiff_t(size_t(y - w.top) * size_t(w.width) + size_t(r.left - w.left)), r.width, 0u);
}

CompositeRect Union(const CompositeRect& a, const CompositeRect& b) {
  // An empty rectangle is ignored, or its position would stretch the result.
  if (a.width == 0 || a.height == 0) return b;
  if (b.width == 0 || b.height == 0) return a;
  CompositeRect r;
  r.left = std::min(a.left, b.left);
  r.top = std::min(a.top, b.top);
  r.width = std::max(a.left + a.width, b.left + b.width) - r.left;
  r.height = std::max(a.top + a.height, b.top + b.height) - r.top;
  return r;
}

// Lets a unique_ptr close the giflib handle, so the early error returns release it too.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int err = 0;
    DGifCloseFile(gif, &err);
  }
};

std::vector<uint32_t> Colors(const ColorMapObject* map) {
  std::vector<uint32_t> out;
  if (!map) return out;
  for (int i = 0; i < map->ColorCount; ++i) {
    const GifColorType& c = map->Colors[i];
    out.push_back((uint32_t(c.Red) << 16) | (uint32_t(c.Green) << 8) | c.Blue);
  }
  return out;
}

// `area`: pixels of the whole screen; the images cover only the part frames touch, and
// every pixel outside it is transparent in both, so it adds nothing but its count.
double Psnr(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, uint32_t background, double cap,
            double area) {
  // Transparent pixels are compared as the background colour, so a transparent pixel and an opaque
  // one of that colour count as equal.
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
  // Equal images have no error to divide by, so they score the cap.
  if (a.empty() || sum == 0) return cap;
  // One channel of one pixel off by 10 on a 100-pixel screen gives 100 / 300 = 0.33, about 52.9
  // dB.
  const double mse = double(sum) / (area * 3.0);
  return std::min(cap, 10.0 * std::log10(255.0 * 255.0 / mse));
}

}  // namespace

CompositeRect ScreenRect(const CompositeInput& input) {
  return CompositeRect{0, 0, std::max(input.screenWidth, 0), std::max(input.screenHeight, 0)};
}

CompositeRect FramesBounds(const CompositeInput& input) {
  CompositeRect bounds;
  // Frames are clipped to the screen first, so parts hanging outside don't enlarge the bounds.
  for (const CompositeFrame& f : input.frames) bounds = Union(bounds, Clip(f, ScreenRect(input)));
  return bounds;
}

CCompositor::CCompositor(const CompositeInput& input) : CCompositor(input, ScreenRect(input)) {}

CCompositor::CCompositor(const CompositeInput& input, const CompositeRect& window) : m_input(input), m_window(window) {
  m_canvas.assign(size_t(window.width) * size_t(window.height), 0u);
}

// Acts on the frame drawn last, at m_next - 1. It must run once per frame: a second swap would
// bring back the image that disposal 3 had just removed, and m_disposed guards against that.
void CCompositor::DisposePrevious() {
  if (m_next == 0) return;
  const CompositeFrame& f = m_input.frames[m_next - 1];
  if (f.disposal == 2) ClearRect(f, m_window, m_canvas);
  if (f.disposal == 3) m_canvas.swap(m_saved);
}

// Gives the canvas as the next frame will find it, by disposing of the current frame early. The
// flag tells Next not to do it again.
const std::vector<uint32_t>& CCompositor::Beneath() {
  if (!m_disposed) DisposePrevious();
  m_disposed = true;
  return m_canvas;
}

bool CCompositor::Next() {
  if (m_next >= m_input.frames.size()) return false;
  if (!m_disposed) DisposePrevious();
  m_disposed = false;
  const CompositeFrame& f = m_input.frames[m_next++];
  // Saved after the previous frame's disposal and before drawing, so restoring brings back exactly
  // what lay beneath this frame.
  if (f.disposal == 3) m_saved = m_canvas;
  DrawFrame(f, m_window, m_canvas);
  m_delay = f.delay;
  return true;
}

std::vector<ShownImage> CompositeFrames(const CompositeInput& input) {
  std::vector<ShownImage> out;
  CCompositor c(input);
  while (c.Next()) out.push_back(ShownImage{c.Image(), c.Delay()});
  return out;
}

std::vector<ShownImage> MergeTimeline(std::vector<ShownImage> images) {
  std::vector<ShownImage> out;
  for (ShownImage& image : images) {
    // Only neighbours are merged, by exact pixel equality: A for 10, A for 5, B for 20 becomes A
    // for 15, B for 20.
    if (!out.empty() && out.back().pixels == image.pixels) {
      out.back().delay += image.delay;
      continue;
    }
    out.push_back(std::move(image));
  }
  return out;
}

std::vector<ShownImage> BrowserTimeline(std::vector<ShownImage> images) {
  // Delays are adjusted before merging, because the browser rule applies to each image's own delay
  // and not to a sum.
  for (ShownImage& image : images) image.delay = BrowserDelay(image.delay);
  return MergeTimeline(std::move(images));
}

CompositeInput CompositeInputFromDocument(const CAGDoc& doc) {
  CompositeInput in;
  // A document without a header gives an empty input: no size and no frames.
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
    // A frame's local palette replaces the global one entirely; the two are not mixed.
    const platform::PALETTEENTRY* colors = node->GetLocalPalette() ? node->GetLocalPalette()->entries : global;
    for (int i = 0; i < 256; ++i)
      f.colors.push_back((uint32_t(colors[i].peRed) << 16) | (uint32_t(colors[i].peGreen) << 8) | colors[i].peBlue);
    f.transparentIndex = node->GetTransparentIndex();
    f.disposal = node->GetDisposal();
    f.delay = node->GetDelay();
    in.frames.push_back(std::move(f));
  }
  return in;
}

text::Expected<CompositeInput, QString> LoadCompositeInput(const QString& path) {
  files::FileRead read = files::ReadRegularFile(path, gifcodec::kMaxFileBytes);
  if (!read.Ok()) return text::Unexpected(read.ErrorText());
  return LoadCompositeInputFromBytes(read.bytes);
}

text::Expected<CompositeInput, QString> LoadCompositeInputFromBytes(const QByteArray& bytes) {
  int err = 0;
  struct Reader {
    const QByteArray& bytes;
    // Declared before the giflib handle, so it is still alive while the handle reads through it
    // and closes.
    qsizetype at = 0;
  } reader{bytes};
  auto read = [](GifFileType* g, GifByteType* out, int len) {
    auto* r = static_cast<Reader*>(g->UserData);
    // Near the end fewer bytes than asked for are returned, down to 0, which giflib treats as a
    // read error.
    const int n = int(std::min<qsizetype>(len, r->bytes.size() - r->at));
    if (n > 0) std::memcpy(out, r->bytes.constData() + r->at, size_t(n));
    r->at += std::max(n, 0);
    return n;
  };
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&reader, read, &err));
  if (!gif) return text::Unexpected(QString::fromUtf8(GifErrorString(err)));
  // Any decoding error rejects the whole file; frames read up to that point are not returned.
  if (DGifSlurp(gif.get()) != GIF_OK) return text::Unexpected(QString::fromUtf8(GifErrorString(gif->Error)));
  CompositeInput input;
  input.screenWidth = gif->SWidth;
  input.screenHeight = gif->SHeight;
  const std::vector<uint32_t> global = Colors(gif->SColorMap);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    CompositeFrame f;
    f.left = image.ImageDesc.Left;
    f.top = image.ImageDesc.Top;
    f.width = image.ImageDesc.Width;
    f.height = image.ImageDesc.Height;
    f.pixels.assign(image.RasterBits, image.RasterBits + size_t(f.width) * size_t(f.height));
    f.colors = image.ImageDesc.ColorMap ? Colors(image.ImageDesc.ColorMap) : global;
    GraphicsControlBlock gcb;
    // A frame without a graphics control block keeps the default transparency, disposal and delay
    // of CompositeFrame.
    if (DGifSavedExtensionToGCB(gif.get(), i, &gcb) == GIF_OK) {
      f.transparentIndex = gcb.TransparentColor;
      f.disposal = gcb.DisposalMode;
      f.delay = gcb.DelayTime;
    }
    input.frames.push_back(std::move(f));
  }
  return input;
}

double MeanPsnr(const CompositeInput& reference, const CompositeInput& test, uint32_t background, double cap) {
  // Without frames on both sides, or with different screen sizes, there is nothing to compare, and
  // -1 says so.
  if (reference.frames.empty() || test.frames.empty() || reference.screenWidth != test.screenWidth ||
      reference.screenHeight != test.screenHeight)
    return -1;
  auto starts = [](const CompositeInput& in) {
    std::vector<long long> t(in.frames.size());
    long long now = 0;
    for (size_t i = 0; i < in.frames.size(); ++i) {
      // Each start is the sum of the delays before it: delays 10, 0, 5 give starts 0, 10, 10.
      t[i] = now;
      now += in.frames[i].delay;
    }
    return t;
  };
  const std::vector<long long> refStart = starts(reference), testStart = starts(test);
  // Both players share one window, so their canvases match pixel for pixel and unused screen area
  // costs no memory.
  const CompositeRect window = Union(FramesBounds(reference), FramesBounds(test));
  // Widened before multiplying, so a large window can't overflow int.
  if (int64_t(window.width) * window.height > kMaxCompositePixels) return kTooLarge;
  const double area = double(reference.screenWidth) * double(reference.screenHeight);
  CCompositor ref(reference, window), cmp(test, window);
  size_t shown = 0;  // test images drawn so far
  double total = 0;
  for (size_t i = 0; i < reference.frames.size(); ++i) {
    ref.Next();
    // The test image on screen at the same moment: the last one starting at or before it;
    // among those starting at exactly that moment (after delays of 0) the one of the same rank.
    const long long t = refStart[i];
    // Counts the earlier reference frames with the same start. With starts 0, 10, 10 the last
    // frame has rank 1.
    size_t rank = 0;
    while (rank < i && refStart[i - rank - 1] == t) ++rank;
    const size_t last = size_t(std::upper_bound(testStart.begin(), testStart.end(), t) - testStart.begin());
    const size_t first = size_t(std::lower_bound(testStart.begin(), testStart.end(), t) - testStart.begin());
    size_t pick = last ? last - 1 : 0;
    // With test starts 0, 10, 10, 20 and t = 10, first is 1 and last is 3, so rank 1 picks frame
    // 2; a higher rank stays at 2. If none starts exactly at t, the two bounds are equal and the
    // frame already showing is kept.
    if (first < last) pick = std::min(first + rank, last - 1);
    while (shown <= pick && cmp.Next()) ++shown;
    total += Psnr(ref.Image(), cmp.Image(), background, cap, area);
  }
  // Every reference frame weighs the same, however long it is shown.
  return total / double(reference.frames.size());
}

}  // namespace optimize
