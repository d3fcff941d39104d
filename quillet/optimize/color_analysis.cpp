/*
 * Builds the final palette from the colours that pixels really use and rewrites each frame's
 * indices to match. AnalyzeColors merges the frames without a local palette first, then tries
 * those with one, and last fills the frame records. MergeUsedColors works on copies and commits at
 * the end, so a frame that doesn't fit leaves the shared palette untouched and gets a local table
 * instead.
 */
#include "quillet/optimize/color_analysis.h"

#include "quillet/base/messages.h"
#include "quillet/document/gif_node.h"
#include "quillet/optimize/optimizer_context.h"
#include "quillet/optimize/progress_slot.h"
#include "quillet/resources/quillet_ids.h"

#include <bitset>

using namespace quillet;

namespace optimize {

namespace {

constexpr int kMaxEntries = 256;

// Returns the lowest matching entry; a `skip` of -1 excludes none.
int FindEntry(const FinalPalette& p, const PALETTEENTRY& color, int skip) {
  for (int j = 0; j < p.count; ++j)
    if (j != skip && p.entries[size_t(j)] == color) return j;
  return -1;
}

int FirstUnused(const FinalPalette& p, const std::bitset<256>& used) {
  for (int j = 0; j < p.count; ++j)
    if (!used[size_t(j)]) return j;
  return -1;
}

// The caller must have made sure that fewer than 256 entries are in use.
int Append(FinalPalette& p, const PALETTEENTRY& color) {
  p.entries[size_t(p.count)] = color;
  return p.count++;
}

// Whether every index the frame uses maps to itself.
bool KeepsIndices(const std::array<uint8_t, 256>& marks, const std::array<uint8_t, 256>& map) {
  for (int i = 0; i < 256; ++i)
    if (marks[size_t(i)] != 0 && map[size_t(i)] != i) return false;
  return true;
}

}  // namespace

// The order matters: opaque colours already in the target are matched first, so the transparent
// index can then share an entry none of them needs, and new colours come last and keep off that
// entry.
bool MergeUsedColors(FinalPalette& target, const PALETTEENTRY* source, const uint8_t* marks, uint8_t* map,
                     int& freeSlot) {
  FinalPalette t = target;
  int slot = freeSlot;
  std::array<int, 256> m;
  m.fill(-1);
  std::bitset<256> used;  // target entries this frame's opaque colours already map to
  int transparentSource = -1, newColors = 0;

  for (int i = 0; i < 256; ++i) {
    if (marks[i] == 0) continue;
    if (marks[i] == 2) {
      transparentSource = i;
      continue;
    }
    const int j = FindEntry(t, source[i], -1);
    if (j >= 0) {
      m[size_t(i)] = j;
      used[size_t(j)] = true;
      // An opaque colour now relies on this entry, so a later colour must not overwrite it.
      if (j == slot) slot = -1;
    } else if (t.count + ++newColors > kMaxEntries) {
      // newColors is an upper bound, since repeated new colours count each time; passing this test
      // means the appends below fit. From 254 entries, two new colours pass and a third makes 257
      // and fails.
      return false;
    }
  }

  int transparentEntry = -1;
  if (transparentSource >= 0) {
    // The colour of a transparent pixel is never seen, so any entry this frame's opaque colours
    // leave alone will do. With entries 0, 1 and 3 of 4 used, it takes 2.
    transparentEntry = FirstUnused(t, used);
    if (transparentEntry < 0) {
      if (t.count + newColors + 1 > kMaxEntries) return false;
      transparentEntry = Append(t, source[transparentSource]);
      // No free slot is lost here: getting this far means every entry was matched, which has
      // already set `slot` to -1.
      slot = transparentEntry;
    }
    m[size_t(transparentSource)] = transparentEntry;
  }
  for (int i = 0; i < 256 && newColors > 0; ++i) {
    if (marks[i] == 0 || m[size_t(i)] >= 0) continue;
    // The transparent entry is skipped even if its colour is equal, or opaque pixels would turn
    // transparent. Repeats of a new colour find the entry added for the first one.
    int j = FindEntry(t, source[i], transparentEntry);
    if (j < 0) {
      // A free slot that serves as this frame's own transparent entry can't be taken over by one
      // of its opaque colours.
      if (slot == -1 || slot == transparentEntry) {
        j = Append(t, source[i]);
      } else {
        j = slot;
        t.entries[size_t(j)] = source[i];
        slot = -1;
      }
    } else if (j == slot) {
      slot = -1;  // now a colour of this frame: no longer free to take over
    }
    m[size_t(i)] = j;
  }

  target = t;
  freeSlot = slot;
  // Unused source indices get 0, so the map is defined for all 256 values.
  for (int i = 0; i < 256; ++i) map[i] = uint8_t(m[size_t(i)] < 0 ? 0 : m[size_t(i)]);
  return true;
}

bool AnalyzeColors(COptimizerContext& ctx) {
  const size_t n = ctx.nodes.size();
  std::vector<std::array<uint8_t, 256>> marks(n), maps(n);
  std::vector<bool> keepsLocal(n, false);
  // The palette each frame's indices refer to in the document.
  std::vector<const PALETTEENTRY*> own(n);
  // Carried through both merging passes, so a slot left by one frame can be filled by a later one.
  int freeSlot = -1;

  for (size_t k = 0; k < n; ++k) {
    if (StepOrAbort()) return false;
    const CGifNode& node = *ctx.nodes[k];
    node.MarkUsedIndices(marks[k].data());
    own[k] = DocumentColors(ctx, node);
    if (!node.GetLocalPalette() &&
        !MergeUsedColors(ctx.finalPalette, own[k], marks[k].data(), maps[k].data(), freeSlot))
      keepsLocal[k] = true;  // global colours that no longer fit: the frame gets its own
  }
  // Frames with a local palette come second, so they take only the room the global colours have
  // left.
  for (size_t k = 0; k < n && ctx.localFrames > 0; ++k) {
    if (!ctx.nodes[k]->GetLocalPalette()) continue;
    if (StepOrAbort()) return false;
    keepsLocal[k] = !MergeUsedColors(ctx.finalPalette, own[k], marks[k].data(), maps[k].data(), freeSlot);
  }

  CompleteStage();
  BeginStage(IDS_STAGE_COLLECTING_COLORS, 40);
  for (size_t k = 0; k < n; ++k) {
    if (StepOrAbort()) return false;
    const CGifNode& node = *ctx.nodes[k];
    FrameRecord& f = ctx.frames[k];
    if (keepsLocal[k]) {
      FinalPalette scratch;
      int scratchSlot = -1;
      // The failed merge left this map unfilled, so it is made here against an empty palette. At
      // most 256 source indices are in use, so this merge can't fail and its result is not
      // checked.
      MergeUsedColors(scratch, own[k], marks[k].data(), maps[k].data(), scratchSlot);
      f.palette = scratch.entries;
      f.localTableFlag = 1;
      f.localCount = scratch.count;
    } else {
      f.localTableFlag = 0;
      f.localCount = ctx.finalPalette.count;
    }
    const int transparent = node.GetTransparentIndex();
    // A transparent index that no pixel uses is dropped, and the frame is recorded as opaque.
    if (transparent >= 0 && transparent < 256 && marks[k][size_t(transparent)] != 0) {
      f.transparencyFlag = 1;
      f.transparentIndex = maps[k][size_t(transparent)];
    } else {
      f.transparencyFlag = 0;
      f.transparentIndex = -1;
    }
    // A packed frame whose colours keep their indices is the document's frame as it is: the
    // record shares its packed bytes.
    if (f.packs && node.IsPacked() && KeepsIndices(marks[k], maps[k])) {
      f.packed = *node.GetPackedPixels();
      continue;
    }
    const uint8_t* px = DocumentPixels(ctx, k);
    if (!px || !MakeRecordPixels(ctx, f)) return false;
    for (size_t i = 0; i < f.pixels.size(); ++i) f.pixels[i] = maps[k][px[i]];
    if (!f.Store()) {
      ctx.run.RecordNoMemory(errloc::kLocOptimizer1);
      return false;
    }
  }
  return true;
}

}  // namespace optimize
