// The Global Optimized Palette: every frame quantised together to one new palette.
#include "libs/common/quantiser.h"
#include "quillet/base/messages.h"
#include "quillet/document/gif_node.h"
#include "quillet/optimize/optimiser_context.h"
#include "quillet/optimize/progress_slot.h"
#include "quillet/optimize/stable_mapping.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace optimise {

namespace {

// The quantiser sees the frames a band of rows at a time, so that its buffers (colours,
// mask, the library's own copy for dithering) stay this size whatever the frames' size.
// Frames up to this size are one band, as a whole frame.
constexpr size_t kBandPixels = size_t(1) << 22;

int BandRows(int width) { return int(std::max<size_t>(1, kBandPixels / size_t(std::max(width, 1)))); }

struct FrameExpander {
  const COptimiserContext& ctx;
  std::vector<uint8_t>& rgb;   // one band × 3
  std::vector<uint8_t>& mask;  // one band
  size_t next = 0;             // the frame the supplier is in
  int nextRow = 0;             // its first row not yet supplied
  bool aborted = false;

  // RGB of every pixel of `rows` rows from `first` through the frame's colours; mask 0
  // where the pixel is transparent.
  void Expand(size_t n, int first, int rows) {
    const CGifNode& node = *ctx.nodes[n];
    const PALETTEENTRY* colours = DocumentColours(ctx, node);
    const int transparent = node.GetTransparentIndex();
    int w = 0, h = 0;
    node.GetSize(w, h);
    const uint8_t* px = node.GetPixels() + size_t(first) * size_t(w);
    const size_t count = size_t(w) * size_t(rows);
    for (size_t i = 0; i < count; ++i) {
      const PALETTEENTRY& c = colours[px[i]];
      rgb[i * 3] = c.peRed;
      rgb[i * 3 + 1] = c.peGreen;
      rgb[i * 3 + 2] = c.peBlue;
      mask[i] = px[i] == transparent ? 0 : 0xFF;
    }
  }
};

int SupplyFrame(const uint8_t** rgb, const uint8_t** mask, int* width, int* height, void* state) {
  auto* s = static_cast<FrameExpander*>(state);
  if (s->next >= s->ctx.nodes.size()) return 0;
  if (s->nextRow == 0 && StepOrAbort()) {
    s->aborted = true;
    return 0;
  }
  int w = 0, h = 0;
  s->ctx.nodes[s->next]->GetSize(w, h);
  const int rows = std::min(BandRows(w), h - s->nextRow);
  s->Expand(s->next, s->nextRow, rows);
  *width = w;
  *height = rows;
  *rgb = s->rgb.data();
  *mask = s->mask.data();
  s->nextRow += rows;
  if (s->nextRow >= h) {
    ++s->next;
    s->nextRow = 0;
  }
  return 1;
}

// Drops the entries no pixel uses, keeping the order of the rest (the transparent entry,
// when a frame uses it, comes last): the written table is then no larger than needed.
void CompactPalette(COptimiserContext& ctx) {
  FinalPalette& pal = ctx.finalPalette;
  std::array<bool, 256> used{};
  for (const FrameRecord& f : ctx.frames) {
    for (uint8_t p : f.pixels) used[p] = true;
    // kept even when no pixel shows it: the redundant pixels may take it later
    if (f.transparencyFlag) used[size_t(f.transparentIndex)] = true;
  }
  std::array<uint8_t, 256> map{};
  Palette256 kept{};
  int count = 0;
  for (int i = 0; i < pal.count; ++i) {
    if (!used[size_t(i)]) continue;
    map[size_t(i)] = uint8_t(count);
    kept[size_t(count++)] = pal.entries[size_t(i)];
  }
  if (count == 0) return;
  for (FrameRecord& f : ctx.frames) {
    for (uint8_t& p : f.pixels) p = map[p];
    if (f.transparencyFlag) f.transparentIndex = map[size_t(f.transparentIndex)];
    f.localCount = count;
  }
  pal.entries = kept;
  pal.count = count;
}

}  // namespace

namespace {

bool BuildPalette(COptimiserContext& ctx) {
  FinalPalette& pal = ctx.finalPalette;
  pal.Clear();
  const int colours = ctx.presets.colors;
  // The last entry stays free for transparency, unless a single opaque frame needs none.
  const bool single = ctx.nodes.size() == 1 && ctx.nodes[0]->GetTransparentIndex() == -1;
  const int asked = single ? colours : colours - 1;

  const size_t band = std::min(size_t(ctx.maxWidth) * size_t(ctx.maxHeight),
                               size_t(ctx.maxWidth) * size_t(BandRows(ctx.maxWidth)));
  std::vector<uint8_t> rgb, mask;
  if (!ctx.run.Allocate(rgb, band * 3, errloc::kLocOptimiser1) || !ctx.run.Allocate(mask, band, errloc::kLocOptimiser1))
    return false;

  FrameExpander expander{ctx, rgb, mask};
  platform::CPalette quantised;
  common::GlobalPalHandle handle;
  if (!common::cvt32BeginGlobalPal(0, asked, 0, 0, 0, &SupplyFrame, &expander, &quantised, &handle)) return false;
  if (expander.aborted || StepOrAbort()) return false;

  std::vector<uint8_t> mapped;
  Palette256 entries{};
  quantised.GetPaletteEntries(0, std::min(quantised.GetEntryCount(), 256), entries.data());
  int screenWidth = 0, screenHeight = 0;
  for (const FrameRecord& f : ctx.frames) {
    screenWidth = std::max(screenWidth, f.left + f.width);
    screenHeight = std::max(screenHeight, f.top + f.height);
  }
  // Slack 0 (and the editor's rules) map every frame afresh.
  const bool stable = ctx.options.mappingSlack > 0;
  CStableMapping stability(entries.data(), asked, stable ? screenWidth : 0, stable ? screenHeight : 0,
                           ctx.options.mappingSlack);
  for (size_t n = 0; n < ctx.nodes.size(); ++n) {
    if (StepOrAbort()) return false;
    const CGifNode& node = *ctx.nodes[n];
    FrameRecord& f = ctx.frames[n];
    const int bandRows = BandRows(f.width);
    const bool oneBand = bandRows >= f.height;
    const bool clears = f.disposal == 2 || f.disposal == 3;
    // Every band mapped to its nearest (or dithered) entries; the frame's error decides how
    // far the stable mapping may stray from them, so that comes after all of its bands.
    uint64_t error = 0, opaque = 0;
    for (int first = 0; first < f.height; first += bandRows) {
      const int rows = std::min(bandRows, f.height - first);
      expander.Expand(n, first, rows);
      if (!common::cvt32ToI8GlobalPal(rgb.data(), f.width, rows, &mapped, ctx.presets.dither, 2, handle)) return false;
      uint8_t* out = f.pixels.data() + size_t(first) * size_t(f.width);
      std::memcpy(out, mapped.data(), mapped.size());
      if (stable && ctx.presets.dither) {
        stability.KeepUnchanged(rgb.data(), mask.data(), f.left, f.top + first, f.width, rows, out);
        if (!clears) stability.Shown(out, rgb.data(), mask.data(), f.left, f.top + first, f.width, rows, f.disposal);
      } else if (stable) {
        stability.AddError(rgb.data(), mask.data(), mapped.size(), out, error, opaque);
      }
    }
    if (stable && !ctx.presets.dither) {
      const int slack = stability.SlackFor(error, opaque);
      for (int first = 0; first < f.height; first += bandRows) {
        const int rows = std::min(bandRows, f.height - first);
        if (!oneBand) expander.Expand(n, first, rows);  // a single band is still in the buffers
        uint8_t* out = f.pixels.data() + size_t(first) * size_t(f.width);
        stability.Adjust(rgb.data(), mask.data(), f.left, f.top + first, f.width, rows, out, slack);
        if (!clears) stability.Shown(out, rgb.data(), mask.data(), f.left, f.top + first, f.width, rows, f.disposal);
      }
    }
    // A frame that clears or restores what it covered changes what is shown only once it is
    // whole: the bands after the first still look at what was there before it.
    if (stable && clears) stability.Shown(f.pixels.data(), nullptr, nullptr, f.left, f.top, f.width, f.height, f.disposal);
    f.localTableFlag = 0;
    f.localCount = colours;
    const int transparent = node.GetTransparentIndex();
    if (transparent != -1 && asked == colours - 1) {
      f.transparentIndex = colours - 1;
      f.transparencyFlag = 1;
      const uint8_t* px = node.GetPixels();
      for (size_t i = 0; i < f.pixels.size(); ++i)
        if (px[i] == transparent) f.pixels[i] = uint8_t(colours - 1);
    } else {
      f.transparencyFlag = 0;
      f.transparentIndex = -1;
    }
  }
  pal.version = 0x300;
  pal.count = colours;
  quantised.GetPaletteEntries(0, quantised.GetEntryCount(), pal.entries.data());
  common::cvt32EndGlobalPal(handle);
  if (ctx.options.compactPalette) CompactPalette(ctx);
  return true;
}

}  // namespace

bool BuildGlobalOptimizedPalette(COptimiserContext& ctx) {
  // The quantiser, its library and the colour counts may run out of memory anywhere: told as
  // every other stage tells it, not as a bare failure.
  try {
    return BuildPalette(ctx);
  } catch (const std::bad_alloc&) {
    ctx.run.RecordNoMemory(errloc::kLocOptimiser1);
    return false;
  }
}

}  // namespace optimise
