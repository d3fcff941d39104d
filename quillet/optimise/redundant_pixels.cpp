#include "quillet/optimise/redundant_pixels.h"

#include "quillet/app/messages.h"
#include "quillet/optimise/lzw_estimate.h"
#include "quillet/optimise/progress_slot.h"

#include <algorithm>

namespace optimise {

namespace {

constexpr int kMaxDelay = 65535;  // the 16-bit delay field, 1/100 s

bool HasTransparency(const FrameRecord& f) { return f.transparencyFlag && f.transparentIndex >= 0; }

// True when some earlier frame already shows `colour` at screen point (x, y): the first
// earlier frame that is visible there decides.
bool AlreadyShown(const std::vector<FrameRecord>& frames, size_t k, const FinalPalette& palette, int x, int y,
                  const PALETTEENTRY& colour) {
  for (size_t j = k; j-- > 0;) {
    const FrameRecord& g = frames[j];
    if (g.dropped || g.disposal == 3) continue;  // restored away before frame k
    if (g.disposal == 2) return false;           // cleared to background
    if (x < g.left || y < g.top || x >= g.left + g.width || y >= g.top + g.height) continue;
    const int index = g.pixels[size_t(y - g.top) * size_t(g.width) + size_t(x - g.left)];
    if (HasTransparency(g) && index == g.transparentIndex) continue;
    return FrameColour(g, palette, index) == colour;
  }
  return false;
}

struct FrameMarks {
  std::array<uint8_t, 256> stillNeeded{};  // indices used by needed pixels
  bool anyRedundant = false;
  int firstRedundant = -1;  // offset of the first redundant pixel, -1 none
};

FrameMarks MarkNeeded(const std::vector<FrameRecord>& frames, size_t k, const FinalPalette& palette,
                      uint8_t* map) {
  const FrameRecord& f = frames[k];
  FrameMarks marks;
  std::fill(map, map + size_t(f.width) * size_t(f.height), uint8_t(1));
  for (int row = 0; row < f.height; ++row) {
    for (int col = 0; col < f.width; ++col) {
      const size_t at = size_t(row) * size_t(f.width) + size_t(col);
      const int index = f.pixels[at];
      if (HasTransparency(f) && index == f.transparentIndex) {
        map[at] = 0;
        continue;
      }
      if (AlreadyShown(frames, k, palette, f.left + col, f.top + row, FrameColour(f, palette, index))) {
        map[at] = 0;
        if (!marks.anyRedundant) marks.firstRedundant = int(at);
        marks.anyRedundant = true;
      } else {
        marks.stillNeeded[size_t(index)] = 1;
      }
    }
  }
  return marks;
}

// The nearest earlier frame that is written, or -1.
int NearestKept(const std::vector<FrameRecord>& frames, size_t k) {
  for (size_t j = k; j-- > 0;)
    if (!frames[j].dropped) return int(j);
  return -1;
}

// Dropping frame k shows the nearest kept frame for k's time too. That frame must look
// then as frame k would have: not so when it is disposed of (2, 3) before frame k is drawn.
bool CanDrop(const std::vector<FrameRecord>& frames, size_t k) {
  const int j = NearestKept(frames, k);
  if (j < 0) return false;
  const FrameRecord& kept = frames[size_t(j)];
  return kept.disposal != 2 && kept.disposal != 3 && kept.delay + frames[k].delay <= kMaxDelay;
}

// The index the not-needed pixels take: the frame's own transparent index, else the first
// index no needed pixel uses, else one appended past the palette; -1 when the palette is full.
int ChooseTransparentIndex(const FrameRecord& f, const FinalPalette& palette, const FrameMarks& marks,
                           bool* appended) {
  *appended = false;
  if (HasTransparency(f)) return f.transparentIndex;
  const int size = f.localTableFlag ? f.localCount : palette.count;
  for (int i = 0; i < size && i < 256; ++i)
    if (!marks.stillNeeded[size_t(i)]) return i;
  if (size < 256) {
    *appended = true;
    return size;
  }
  return -1;
}

bool CropFrame(FrameRecord& f, FinalPalette& palette, const uint8_t* map, const NeededBox& box,
               const FrameMarks& marks, COptimiserRun& run) {
  const int oldWidth = f.width;
  const int width = box.right - box.left + 1, height = box.bottom - box.top + 1;
  std::vector<uint8_t> a, b;
  const size_t size = size_t(width) * size_t(height);
  if (!run.Allocate(a, size, errloc::kLocOptimiser2) || !run.Allocate(b, size, errloc::kLocOptimiser2))
    return false;

  bool appended = false;
  const int transparent = ChooseTransparentIndex(f, palette, marks, &appended);
  bool aTookTransparent = false;
  for (int row = 0; row < height; ++row) {
    const size_t from = size_t(box.top + row) * size_t(oldWidth) + size_t(box.left);
    for (int col = 0; col < width; ++col) {
      const size_t to = size_t(row) * size_t(width) + size_t(col);
      const uint8_t pixel = f.pixels[from + size_t(col)];
      b[to] = pixel;
      if (map[from + size_t(col)] || transparent < 0) {
        a[to] = pixel;
      } else {
        a[to] = uint8_t(transparent);
        aTookTransparent = true;
      }
    }
  }
  bool takeB = false;
  if (aTookTransparent) {
    size_t sizeA = 0, sizeB = 0;
    takeB = EstimateLzwSize(a.data(), width, height, &sizeA) && EstimateLzwSize(b.data(), width, height, &sizeB) &&
            sizeB < sizeA;
  }
  f.left += box.left;
  f.top += box.top;
  f.width = width;
  f.height = height;
  f.pixels = takeB ? std::move(b) : std::move(a);
  if (!takeB && aTookTransparent && !HasTransparency(f)) {
    f.transparencyFlag = 1;
    f.transparentIndex = transparent;
    if (appended) {
      ++f.localCount;
      if (!f.localTableFlag) ++palette.count;  // the new entry stays black
    }
  }
  return true;
}

}  // namespace

bool FindNeededBounds(const uint8_t* map, int width, int height, NeededBox* box) {
  auto cell = [&](int x, int y) { return map[size_t(y) * size_t(width) + size_t(x)] != 0; };
  int top = -1;
  for (int y = 0; y < height && top < 0; ++y)
    for (int x = 0; x < width; ++x)
      if (cell(x, y)) {
        top = y;
        break;
      }
  if (top < 0) return false;
  int left = width, right = -1, bottom = top;
  for (int y = top; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!cell(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      bottom = y;
    }
  }
  *box = NeededBox{left, top, right, bottom};
  return true;
}

bool RemoveRedundantPixels(std::vector<FrameRecord>& frames, FinalPalette& palette, std::vector<uint8_t>& neededMap,
                           COptimiserRun& run) {
  for (size_t k = 1; k < frames.size(); ++k) {
    if (StepOrAbort()) return false;
    FrameRecord& f = frames[k];
    if (f.dropped || f.width <= 0 || f.height <= 0) continue;
    if (neededMap.size() < size_t(f.width) * size_t(f.height)) neededMap.resize(size_t(f.width) * size_t(f.height));
    uint8_t* map = neededMap.data();
    const FrameMarks marks = MarkNeeded(frames, k, palette, map);

    NeededBox box;
    if (f.disposal == 2) {
      // Disposal clears the frame's whole rectangle: a smaller one would leave the rest of
      // it showing, so such a frame keeps its rectangle (or, with nothing to show, stays).
      if (!marks.anyRedundant) continue;
      box = NeededBox{0, 0, f.width - 1, f.height - 1};
    } else if (!FindNeededBounds(map, f.width, f.height, &box)) {
      if (!marks.anyRedundant) continue;  // every pixel transparent: left as it is
      if (CanDrop(frames, k)) {
        frames[size_t(NearestKept(frames, k))].delay += f.delay;
        f.Drop();
        continue;
      }
      // Kept for its display time, as one pixel that shows what is already there.
      const int at = marks.firstRedundant;
      box = NeededBox{at % f.width, at / f.width, at % f.width, at / f.width};
    }
    if (!CropFrame(f, palette, map, box, marks, run)) return false;
  }
  return true;
}

}  // namespace optimise
