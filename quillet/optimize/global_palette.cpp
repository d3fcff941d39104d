// The Global Optimized Palette: every frame quantised together to one new palette.
#include "libs/common/quantiser.h"
#include "quillet/base/messages.h"
#include "quillet/document/gif_node.h"
#include "quillet/optimize/optimizer_context.h"
#include "quillet/optimize/progress_slot.h"
#include "quillet/optimize/stable_mapping.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace optimize {

namespace {

struct FrameExpander {
  COptimizerContext& ctx;
  std::vector<uint8_t>& rgb;   // largest frame × 3
  std::vector<uint8_t>& mask;  // largest frame
  size_t next = 0;
  bool aborted = false;

  // RGB of every pixel through the frame's colours; mask 0 where the pixel is transparent.
  // Returns the frame's indices (DocumentPixels), null when memory runs out.
  const uint8_t* Expand(size_t n) {
    const CGifNode& node = *ctx.nodes[n];
    const PALETTEENTRY* colors = DocumentColors(ctx, node);
    const int transparent = node.GetTransparentIndex();
    int w = 0, h = 0;
    node.GetSize(w, h);
    const uint8_t* px = DocumentPixels(ctx, n);
    if (!px) return nullptr;
    const size_t count = size_t(w) * size_t(h);
    for (size_t i = 0; i < count; ++i) {
      const PALETTEENTRY& c = colors[px[i]];
      rgb[i * 3] = c.peRed;
      rgb[i * 3 + 1] = c.peGreen;
      rgb[i * 3 + 2] = c.peBlue;
      mask[i] = px[i] == transparent ? 0 : 0xFF;
    }
    return px;
  }
};

int SupplyFrame(const uint8_t** rgb, const uint8_t** mask, int* width, int* height, void* state) {
  auto* s = static_cast<FrameExpander*>(state);
  if (s->next >= s->ctx.nodes.size()) return 0;
  if (StepOrAbort()) {
    s->aborted = true;
    return 0;
  }
  if (!s->Expand(s->next)) {
    s->aborted = true;
    return 0;
  }
  s->ctx.nodes[s->next]->GetSize(*width, *height);
  *rgb = s->rgb.data();
  *mask = s->mask.data();
  ++s->next;
  return 1;
}

// Drops the entries no pixel uses, keeping the order of the rest (the transparent entry,
// when a frame uses it, comes last): the written table is then no larger than needed.
bool CompactPalette(COptimizerContext& ctx) {
  FinalPalette& pal = ctx.finalPalette;
  std::array<bool, 256> used{};
  for (FrameRecord& f : ctx.frames) {
    if (!f.Hold()) return false;
    for (uint8_t p : f.pixels) used[p] = true;
    f.Release();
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
  if (count == 0) return true;
  for (FrameRecord& f : ctx.frames) {
    if (!f.Hold()) return false;
    for (uint8_t& p : f.pixels) p = map[p];
    if (!f.Store()) return false;
    if (f.transparencyFlag) f.transparentIndex = map[size_t(f.transparentIndex)];
    f.localCount = count;
  }
  pal.entries = kept;
  pal.count = count;
  return true;
}

}  // namespace

bool BuildGlobalOptimizedPalette(COptimizerContext& ctx) {
  FinalPalette& pal = ctx.finalPalette;
  pal.Clear();
  const int colors = ctx.presets.colors;
  // The last entry stays free for transparency, unless a single opaque frame needs none.
  const bool single = ctx.nodes.size() == 1 && ctx.nodes[0]->GetTransparentIndex() == -1;
  const int asked = single ? colors : colors - 1;

  const size_t area = size_t(ctx.maxWidth) * size_t(ctx.maxHeight);
  std::vector<uint8_t> rgb, mask;
  if (!ctx.run.Allocate(rgb, area * 3, errloc::kLocOptimizer1) || !ctx.run.Allocate(mask, area, errloc::kLocOptimizer1))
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
    const uint8_t* px = expander.Expand(n);
    if (!px || !MakeRecordPixels(ctx, f)) return false;
    // The mask keeps transparent pixels out of the dither: their colours are never seen.
    if (!common::cvt32ToI8GlobalPal(rgb.data(), mask.data(), f.width, f.height, &mapped, ctx.presets.dither, 2, handle))
      return false;
    if (stable) {
      const FrameColors colors{rgb.data(), mask.data(), f.left, f.top, f.width, f.height};
      if (ctx.presets.dither) stability.KeepUnchanged(colors, mapped.data());
      else stability.Adjust(colors, mapped.data());
      stability.Shown(mapped.data(), colors, f.disposal);
    }
    std::memcpy(f.pixels.data(), mapped.data(), f.pixels.size());
    f.localTableFlag = 0;
    f.localCount = colors;
    const int transparent = node.GetTransparentIndex();
    if (transparent != -1 && asked == colors - 1) {
      f.transparentIndex = colors - 1;
      f.transparencyFlag = 1;
      for (size_t i = 0; i < f.pixels.size(); ++i)
        if (px[i] == transparent) f.pixels[i] = uint8_t(colors - 1);
    } else {
      f.transparencyFlag = 0;
      f.transparentIndex = -1;
    }
    if (!f.Store()) {
      ctx.run.RecordNoMemory(errloc::kLocOptimizer1);
      return false;
    }
  }
  pal.version = 0x300;
  pal.count = colors;
  quantised.GetPaletteEntries(0, quantised.GetEntryCount(), pal.entries.data());
  common::cvt32EndGlobalPal(handle);
  if (ctx.options.compactPalette && !CompactPalette(ctx)) {
    ctx.run.RecordNoMemory(errloc::kLocOptimizer1);
    return false;
  }
  return true;
}

}  // namespace optimize
