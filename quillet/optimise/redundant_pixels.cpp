#include "quillet/optimise/redundant_pixels.h"

#include "quillet/base/messages.h"
#include "quillet/optimise/lzw_estimate.h"
#include "quillet/optimise/progress_slot.h"

#include <algorithm>
#include <new>

namespace optimise {

namespace {

constexpr int kMaxDelay = 65535;  // the 16-bit delay field, 1/100 s

bool HasTransparency(const FrameRecord& f) { return f.transparencyFlag && f.transparentIndex >= 0; }

// What the earlier frames, in their state at that moment, leave visible at each point: the
// latest frame that drew an opaque pixel there, unless a frame cleared to background came
// after it. Frames restored to previous and dropped frames leave nothing. Kept up to date
// frame by frame, it answers for each pixel what a search back through the frames would.
class CShownColours {
 public:
  bool Init(const std::vector<FrameRecord>& frames, COptimiserRun& run) {
    for (const FrameRecord& f : frames) {
      m_width = std::max(m_width, f.left + f.width);
      m_height = std::max(m_height, f.top + f.height);
    }
    const size_t area = size_t(std::max(m_width, 0)) * size_t(std::max(m_height, 0));
    // The colour map takes four bytes a pixel: it is held to the same budget.
    if (!run.Allocate(m_shown, area * sizeof(uint32_t) > COptimiserRun::kMaxBufferBytes ? SIZE_MAX : area,
                      errloc::kLocOptimiser2))
      return false;
    try {
      m_colours.resize(area);
    } catch (const std::bad_alloc&) {
      run.RecordNoMemory(errloc::kLocOptimiser2);
      return false;
    }
    return true;
  }

  void Apply(const FrameRecord& f, const FinalPalette& palette) {
    if (f.dropped || f.disposal == 3) return;
    if (f.disposal == 2) {
      std::fill(m_shown.begin(), m_shown.end(), uint8_t(0));
      return;
    }
    for (int row = 0; row < f.height; ++row) {
      const size_t at = size_t(f.top + row) * size_t(m_width) + size_t(f.left);
      const uint8_t* px = f.pixels.data() + size_t(row) * size_t(f.width);
      for (int col = 0; col < f.width; ++col) {
        if (HasTransparency(f) && px[col] == f.transparentIndex) continue;
        m_colours[at + size_t(col)] = FrameColour(f, palette, px[col]);
        m_shown[at + size_t(col)] = 1;
      }
    }
  }

  bool Shows(int x, int y, const PALETTEENTRY& colour) const {
    const size_t at = size_t(y) * size_t(m_width) + size_t(x);
    return m_shown[at] && m_colours[at] == colour;
  }

 private:
  int m_width = 0, m_height = 0;
  std::vector<PALETTEENTRY> m_colours;
  std::vector<uint8_t> m_shown;  // 1 where m_colours holds a shown colour
};

struct FrameMarks {
  std::array<uint8_t, 256> stillNeeded{};  // indices used by needed pixels
  bool anyRedundant = false;
  int firstRedundant = -1;  // offset of the first redundant pixel, -1 none
};

FrameMarks MarkNeeded(const FrameRecord& f, const CShownColours& shown, const FinalPalette& palette, uint8_t* map) {
  FrameMarks marks;
  const PALETTEENTRY* colours = f.localTableFlag ? f.palette.data() : palette.entries.data();
  const int transparent = HasTransparency(f) ? f.transparentIndex : -1;
  std::fill(map, map + size_t(f.width) * size_t(f.height), uint8_t(1));
  for (int row = 0; row < f.height; ++row) {
    const size_t rowStart = size_t(row) * size_t(f.width);
    for (int col = 0; col < f.width; ++col) {
      const size_t at = rowStart + size_t(col);
      const int index = f.pixels[at];
      if (index == transparent) {
        map[at] = 0;
      } else if (shown.Shows(f.left + col, f.top + row, colours[index])) {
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

// One frame: mark, then drop, crop or leave it. False after an allocation failure.
bool RemoveFromFrame(std::vector<FrameRecord>& frames, size_t k, FinalPalette& palette, std::vector<uint8_t>& neededMap,
                     const CShownColours& shown, COptimiserRun& run) {
  FrameRecord& f = frames[k];
  if (f.dropped || f.width <= 0 || f.height <= 0) return true;
  if (neededMap.size() < size_t(f.width) * size_t(f.height)) neededMap.resize(size_t(f.width) * size_t(f.height));
  uint8_t* map = neededMap.data();
  const FrameMarks marks = MarkNeeded(f, shown, palette, map);

  NeededBox box;
  if (f.disposal == 2) {
    // Disposal clears the frame's whole rectangle: a smaller one would leave the rest of
    // it showing, so such a frame keeps its rectangle (or, with nothing to show, stays).
    if (!marks.anyRedundant) return true;
    box = NeededBox{0, 0, f.width - 1, f.height - 1};
  } else if (!FindNeededBounds(map, f.width, f.height, &box)) {
    if (!marks.anyRedundant) return true;  // every pixel transparent: left as it is
    if (CanDrop(frames, k)) {
      frames[size_t(NearestKept(frames, k))].delay += f.delay;
      f.Drop();
      return true;
    }
    // Kept for its display time, as one pixel that shows what is already there.
    const int at = marks.firstRedundant;
    box = NeededBox{at % f.width, at / f.width, at % f.width, at / f.width};
  }
  return CropFrame(f, palette, map, box, marks, run);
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
  if (frames.size() < 2) return true;
  CShownColours shown;
  if (!shown.Init(frames, run)) return false;
  shown.Apply(frames[0], palette);
  for (size_t k = 1; k < frames.size(); ++k) {
    if (StepOrAbort()) return false;
    if (!RemoveFromFrame(frames, k, palette, neededMap, shown, run)) return false;
    shown.Apply(frames[k], palette);
  }
  return true;
}

}  // namespace optimise
