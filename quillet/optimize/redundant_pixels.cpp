#include "quillet/optimize/redundant_pixels.h"

#include "quillet/base/messages.h"
#include "quillet/document/gif_extensions.h"
#include "quillet/optimize/composite.h"
#include "quillet/optimize/frame_encoding.h"
#include "quillet/optimize/lzw_estimate.h"
#include "quillet/optimize/progress_slot.h"
#include "quillet/optimize/side_by_side.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace optimize {

namespace {

constexpr int kMaxDelay = 65535;  // the 16-bit delay field, 1/100 s

bool HasTransparency(const FrameRecord& f) { return f.transparencyFlag && f.transparentIndex >= 0; }

// Packs a 4-byte colour for lookups.
uint32_t Key(const PALETTEENTRY& e) {
  return uint32_t(e.peRed) | uint32_t(e.peGreen) << 8 | uint32_t(e.peBlue) << 16 | uint32_t(e.peFlags) << 24;
}

// The packed colour of every index of frame `f`, for loops over its pixels.
std::array<uint32_t, 256> FrameKeys(const FrameRecord& f, const FinalPalette& palette) {
  std::array<uint32_t, 256> keys;
  for (int i = 0; i < 256; ++i) keys[size_t(i)] = Key(FrameColor(f, palette, i));
  return keys;
}

// The frame's transparent index, or -1 (no pixel matches it).
int TransparentOf(const FrameRecord& f) { return HasTransparency(f) ? f.transparentIndex : -1; }

// What the earlier frames, in their state at that moment, leave visible at each point: the
// latest frame that drew an opaque pixel there, unless a frame cleared to background came
// after it. Frames restored to previous and dropped frames leave nothing. Kept up to date
// frame by frame, it answers for each pixel what a search back through the frames would.
constexpr size_t kLargeRegion = size_t(1) << 18;

class CShownColors {
 public:
  // `exactClears`: a frame cleared to background clears its own rectangle only (what a
  // viewer does), not the whole screen (the editor's rule, which looks no further back).
  bool Init(const std::vector<FrameRecord>& frames, COptimizerRun& run, bool exactClears) {
    m_exactClears = exactClears;
    for (const FrameRecord& f : frames) {
      m_width = std::max(m_width, f.left + f.width);
      m_height = std::max(m_height, f.top + f.height);
    }
    const size_t area = size_t(std::max(m_width, 0)) * size_t(std::max(m_height, 0));
    // The colour map takes four bytes a pixel: it is held to the same budget.
    if (!run.Allocate(m_shown, area * sizeof(uint32_t) > COptimizerRun::kMaxBufferBytes ? SIZE_MAX : area,
                      errloc::kLocOptimizer2))
      return false;
    try {
      m_colors.resize(area);
    } catch (const std::bad_alloc&) {
      run.RecordNoMemory(errloc::kLocOptimizer2);
      return false;
    }
    return true;
  }

  void Apply(const FrameRecord& f, const FinalPalette& palette) {
    if (f.dropped || f.disposal == 3) return;
    if (f.disposal == 2 && m_exactClears) {
      for (int row = std::max(f.top, 0); row < std::min(f.top + f.height, m_height); ++row) {
        uint8_t* line = m_shown.data() + size_t(row) * size_t(m_width);
        std::fill(line + std::max(f.left, 0), line + std::min(f.left + f.width, m_width), uint8_t(0));
      }
      return;
    }
    if (f.disposal == 2) {
      std::fill(m_shown.begin(), m_shown.end(), uint8_t(0));
      return;
    }
    const std::array<uint32_t, 256> keys = FrameKeys(f, palette);
    const int transparent = TransparentOf(f);
    for (int row = 0; row < f.height; ++row) {
      const size_t at = size_t(f.top + row) * size_t(m_width) + size_t(f.left);
      const uint8_t* px = f.pixels.data() + size_t(row) * size_t(f.width);
      uint32_t* colors = m_colors.data() + at;
      uint8_t* shown = m_shown.data() + at;
      for (int col = 0; col < f.width; ++col) {
        if (px[col] == transparent) continue;
        colors[col] = keys[px[col]];
        shown[col] = 1;
      }
    }
  }

  // What a rectangle of the screen shows, kept to be put back (Swap): the screen as it was
  // before a frame was drawn differs from the screen after it only inside that frame.
  struct Region {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint32_t> colors;
    std::vector<uint8_t> shown;
  };
  // What the screen shows inside f's rectangle, for the restore-to-previous choice at the
  // frame after f. Empty (no choice) when f is large (over kLargeRegion pixels) and covers
  // more than a quarter of the screen: the restore pays where a frame changes a small part
  // (a sprite), and saving most of a large screen would add a third to what a run of large
  // frames holds (1600 × 1600 × 100: 89 → 119 MiB) for no bytes.
  Region Save(const FrameRecord& f) const {
    Region r;
    const size_t area = size_t(std::max(f.width, 0)) * size_t(std::max(f.height, 0));
    if (area > kLargeRegion && area * 4 > m_colors.size()) return r;
    r.left = std::clamp(f.left, 0, m_width);
    r.top = std::clamp(f.top, 0, m_height);
    r.width = std::clamp(f.left + f.width, 0, m_width) - r.left;
    r.height = std::clamp(f.top + f.height, 0, m_height) - r.top;
    if (f.dropped || r.width <= 0 || r.height <= 0) return Region{};
    r.colors.resize(size_t(r.width) * size_t(r.height));
    r.shown.resize(r.colors.size());
    for (int row = 0; row < r.height; ++row) {
      std::copy_n(Colors(r.left, r.top + row), r.width, r.colors.begin() + ptrdiff_t(row) * r.width);
      std::copy_n(Shown(r.left, r.top + row), r.width, r.shown.begin() + ptrdiff_t(row) * r.width);
    }
    return r;
  }
  // Exchanges the region's contents with what the screen holds there now.
  void Swap(Region& r) {
    for (int row = 0; row < r.height; ++row) {
      const size_t at = size_t(r.top + row) * size_t(m_width) + size_t(r.left);
      std::swap_ranges(r.colors.begin() + ptrdiff_t(row) * r.width, r.colors.begin() + ptrdiff_t(row + 1) * r.width,
                       m_colors.begin() + ptrdiff_t(at));
      std::swap_ranges(r.shown.begin() + ptrdiff_t(row) * r.width, r.shown.begin() + ptrdiff_t(row + 1) * r.width,
                       m_shown.begin() + ptrdiff_t(at));
    }
  }

  // Row y from column x on: the packed colour shown at each point, and whether one is.
  const uint32_t* Colors(int x, int y) const { return m_colors.data() + size_t(y) * size_t(m_width) + size_t(x); }
  const uint8_t* Shown(int x, int y) const { return m_shown.data() + size_t(y) * size_t(m_width) + size_t(x); }

 private:
  int m_width = 0, m_height = 0;
  bool m_exactClears = false;
  std::vector<uint32_t> m_colors;  // packed (Key)
  std::vector<uint8_t> m_shown;    // 1 where m_colours holds a shown colour
};

struct FrameMarks {
  std::array<uint8_t, 256> stillNeeded{};  // indices used by needed pixels
  bool anyRedundant = false;
  int firstRedundant = -1;  // offset of the first redundant pixel, -1 none
};

FrameMarks MarkNeeded(const FrameRecord& f, const CShownColors& shown, const FinalPalette& palette, uint8_t* map) {
  FrameMarks marks;
  const std::array<uint32_t, 256> keys = FrameKeys(f, palette);
  const int transparent = TransparentOf(f);
  std::array<uint8_t, 257> used{};  // by index, and a last entry the other pixels write to
  for (int row = 0; row < f.height; ++row) {
    const size_t rowStart = size_t(row) * size_t(f.width);
    const uint8_t* px = f.pixels.data() + rowStart;
    const uint32_t* colors = shown.Colors(f.left, f.top + row);
    const uint8_t* showing = shown.Shown(f.left, f.top + row);
    uint8_t* needed = map + rowStart;
    // Without branches: which pixels change follows the picture, not a pattern.
    uint8_t rowRedundant = 0;
    for (int col = 0; col < f.width; ++col) {
      const int index = px[col];
      const uint8_t drawn = index != transparent;
      const uint8_t same = showing[col] & uint8_t(colors[col] == keys[size_t(index)]);
      needed[col] = drawn & uint8_t(!same);
      used[needed[col] ? size_t(index) : 256] = 1;  // a plain store: no chain through memory
      rowRedundant |= drawn & same;
    }
    if (rowRedundant && !marks.anyRedundant) {
      marks.anyRedundant = true;
      for (int col = 0; col < f.width && marks.firstRedundant < 0; ++col)
        if (!needed[col] && px[col] != transparent) marks.firstRedundant = int(rowStart) + col;
    }
  }
  std::copy_n(used.begin(), 256, marks.stillNeeded.begin());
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
// `browserTiming`: only when a browser's timing stays too. A browser shows a delay of 0 or 1
// for 10 hundredths, so two such frames merged into one would play faster there.
bool CanDrop(const std::vector<FrameRecord>& frames, size_t k, bool browserTiming) {
  const int j = NearestKept(frames, k);
  if (j < 0) return false;
  const FrameRecord& kept = frames[size_t(j)];
  const int sum = kept.delay + frames[k].delay;
  if (browserTiming && BrowserDelay(sum) != BrowserDelay(kept.delay) + BrowserDelay(frames[k].delay)) return false;
  return kept.disposal != 2 && kept.disposal != 3 && sum <= kMaxDelay;
}

// The index the not-needed pixels take: the frame's own transparent index, else the first
// index no needed pixel uses, else one appended past the palette; -1 when the palette is full.
int ChooseTransparentIndex(const FrameRecord& f, const FinalPalette& palette, const FrameMarks& marks, bool* appended) {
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

// Run lengths (pixels, in file order) below which made-transparent pixels go back to their
// own index: an isolated transparent pixel breaks the runs around it.
// By effort 1, 2, 3.
const std::vector<int> kRunLengths[] = {{8}, {4, 16}, {2, 4, 8, 16, 32}};

// The frames whose candidates are made side by side: from about a tenth of a millisecond of
// coding each (below, starting the threads costs more than it saves: 500 frames of 30 x 30
// took 3.6 times as long) up to where holding every candidate's pixels, alternatives and
// stream at once would raise a large animation's peak.
constexpr size_t kSideBySideFrom = size_t(1) << 14, kSideBySideTo = size_t(1) << 20;

// A pixel of A differs from B exactly where it was made transparent.
void KeepShortRuns(std::vector<uint8_t>& c, const std::vector<uint8_t>& b, int minRun) {
  const size_t n = c.size();
  size_t start = 0;
  while (start < n) {
    // The next pixel that differs, eight at a time; then where the differing run ends.
    while (start + 8 <= n && std::memcmp(c.data() + start, b.data() + start, 8) == 0) start += 8;
    while (start < n && c[start] == b[start]) ++start;
    if (start >= n) break;
    size_t end = start;
    while (end < n && c[end] != b[end]) ++end;
    if (end - start < size_t(minRun))
      std::copy(b.begin() + ptrdiff_t(start), b.begin() + ptrdiff_t(end), c.begin() + ptrdiff_t(start));
    start = end;
  }
}

// The other index each pixel of a candidate may be written as and look the same: where A
// and B differ a pixel holds one of two indices, the transparent one or B's, and may take
// the other; elsewhere its own. `flip` is their exclusive or there, 0 elsewhere.
void Alternatives(const std::vector<uint8_t>& candidate, const std::vector<uint8_t>& flip, std::vector<uint8_t>& out) {
  out.resize(candidate.size());
  for (size_t i = 0; i < candidate.size(); ++i) out[i] = candidate[i] ^ flip[i];
}

// One candidate as it would be written, and what its choice costs in the file.
struct Trial {
  std::vector<uint8_t> alternative;  // empty: none
  EncodedImage image;
  gifcodec::LzwPace pace;
  size_t bytes = SIZE_MAX;  // in the file, with the table cost; SIZE_MAX: not made
};

// Of A (every unchanged pixel transparent), B (none) and A with only the long runs of
// unchanged pixels transparent, the one our encoder writes in the fewest bytes, each
// written with the other form of every pixel A and B differ in open to the encoder (B only
// when the frame keeps its own transparency). An appended transparent entry that makes the
// table double counts 3 bytes per new entry. The winner's stream is kept in f.encoded, so
// it is not made twice. Returns 'A' or 'B'; a winning run candidate is left in `a`.
char SmallestCandidate(FrameRecord& f, int width, int height, std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                       int transparentIndex, bool appended, const FinalPalette& palette,
                       const OptimizerOptions& options) {
  const EncodeRule rule{options.compatible, options.effort >= 3, LookaheadFor(options.effort)};
  const bool interlaced = f.interlaced != 0;
  size_t tableCost = 0;
  if (appended) {
    const int size = f.localTableFlag ? f.localCount : palette.count;
    tableCost = size_t(3 * (gifext::RoundTableSize(size + 1) - gifext::RoundTableSize(size)));
  }
  const bool open = transparentIndex >= 0;
  std::vector<uint8_t> flip(open ? b.size() : 0);
  const uint8_t transparent = uint8_t(std::max(transparentIndex, 0));
  // Where A and B differ either looks the same (a mask, not a branch: it follows the picture).
  for (size_t i = 0; i < flip.size(); ++i) flip[i] = uint8_t(-uint8_t(a[i] != b[i])) & uint8_t(transparent ^ b[i]);
  const bool paced = options.effort < 3;  // see QuickPace
  const size_t paceStep = QuickPace::Step(a.size());
  Trial best, trial;
  // Makes `px` within the best so far; true when it is the new best (left in `best`).
  auto attempt = [&](const std::vector<uint8_t>& px, bool withAlternatives, size_t cost) {
    if (withAlternatives && open) Alternatives(px, flip, trial.alternative);
    else trial.alternative.clear();
    const uint8_t* alt = trial.alternative.empty() ? nullptr : trial.alternative.data();
    const size_t limit = best.bytes == SIZE_MAX ? SIZE_MAX : best.bytes - std::min(cost, best.bytes);
    trial.pace.step = paceStep;
    const TrialPace pace{best.bytes == SIZE_MAX ? nullptr : &best.pace, &trial.pace, QuickPace::kMargin,
                         QuickPace::kFrom};
    const FrameIndices frame{px.data(), alt, width, height, interlaced};
    const size_t bytes = EncodeImageWithin(frame, rule, limit, &trial.image, paced ? pace : TrialPace{});
    if (bytes > limit || (best.bytes != SIZE_MAX && bytes + cost >= best.bytes)) return false;
    trial.bytes = bytes + cost;
    std::swap(best, trial);
    return true;
  };
  const std::vector<int>& runs = kRunLengths[std::clamp(options.effort, 1, 3) - 1];
  const bool sideBySide =
      options.trialThreads > 1 && paced && a.size() >= kSideBySideFrom && a.size() <= kSideBySideTo;
  bool takeB = false;
  std::vector<uint8_t> bestRuns;
  if (sideBySide) {
    // Every candidate in full on its own thread, then judged in the order below as the
    // paced trials would judge it: what attempt() keeps, this keeps. (Only below effort 3,
    // so the trials are always paced.)
    struct Made {
      std::vector<uint8_t> pixels;  // empty: A or B themselves
      bool alternatives;
      size_t cost;
      Trial trial;
    };
    std::vector<Made> made;
    made.push_back({{}, true, tableCost, {}});
    made.push_back({{}, HasTransparency(f), 0, {}});
    for (int run : runs) {
      std::vector<uint8_t> c = a;
      KeepShortRuns(c, b, run);
      if (c != a && c != b) made.push_back({std::move(c), true, tableCost, {}});
    }
    auto pixelsOf = [&](const Made& m, size_t n) -> const std::vector<uint8_t>& {
      return n == 0 ? a : n == 1 ? b : m.pixels;
    };
    SideBySide(made.size(), options.trialThreads, [&](size_t n) {
      Made& m = made[n];
      const std::vector<uint8_t>& px = pixelsOf(m, n);
      if (m.alternatives && open) Alternatives(px, flip, m.trial.alternative);
      const uint8_t* alt = m.trial.alternative.empty() ? nullptr : m.trial.alternative.data();
      m.trial.pace.step = paceStep;
      const TrialPace record{nullptr, &m.trial.pace, 0, 0};
      m.trial.bytes = EncodeImageWithin({px.data(), alt, width, height, interlaced}, rule, SIZE_MAX, &m.trial.image,
                                        record);
    });
    for (size_t n = 0; n < made.size(); ++n) {
      Made& m = made[n];
      if (best.bytes != SIZE_MAX) {
        const size_t limit = best.bytes - std::min(m.cost, best.bytes);
        if (m.trial.bytes > limit || m.trial.bytes + m.cost >= best.bytes) continue;
        if (gifcodec::FallsBehind(m.trial.pace, best.pace, QuickPace::kMargin, QuickPace::kFrom)) continue;
      }
      m.trial.bytes += m.cost;
      std::swap(best, m.trial);
      if (n == 1) takeB = true;
      if (n >= 2) bestRuns.swap(m.pixels);
    }
  } else {
    attempt(a, true, tableCost);
    takeB = attempt(b, HasTransparency(f), 0);
    for (int run : runs) {
      std::vector<uint8_t> c = a;
      KeepShortRuns(c, b, run);
      if (c == a || c == b) continue;
      if (attempt(c, true, tableCost)) bestRuns.swap(c);
    }
  }
  const bool runsWin = !bestRuns.empty();
  if (runsWin) a.swap(bestRuns);
  const std::vector<uint8_t>& chosen = takeB && !runsWin ? b : a;
  if (!rule.bothResets) {
    const uint8_t* alt = best.alternative.empty() ? nullptr : best.alternative.data();
    const TrialPace pace{&best.pace, nullptr, QuickPace::kMargin, QuickPace::kFrom};
    TryOtherResets({chosen.data(), alt, width, height, interlaced}, rule, &best.image, paced ? pace : TrialPace{},
                   sideBySide ? options.trialThreads : 1);
  }
  f.encoded = std::move(best.image);
  f.hasEncoded = true;
  return takeB && !runsWin ? 'B' : 'A';
}

// 4-byte colour -> the lowest palette index holding it, for up to 256 colours.
class CColorIndex {
 public:
  void Add(uint32_t key, int index) {
    size_t at = Slot(key);
    while (m_index[at] >= 0 && m_key[at] != key) at = (at + 1) & (kSlots - 1);
    m_key[at] = key;
    m_index[at] = int16_t(index);
  }
  int Find(uint32_t key) const {
    for (size_t at = Slot(key); m_index[at] >= 0; at = (at + 1) & (kSlots - 1))
      if (m_key[at] == key) return m_index[at];
    return -1;
  }

 private:
  // Sixteen times the 256 colours: a colour not there (the usual question) mostly meets a
  // free slot at once.
  static constexpr int kSlotBits = 12;
  static constexpr size_t kSlots = size_t(1) << kSlotBits;
  static size_t Slot(uint32_t key) {
    key ^= key >> 16;  // the flags and blue byte must move the slot too
    return (key * 2654435761u) >> (32 - kSlotBits);
  }
  std::array<uint32_t, kSlots> m_key{};
  std::array<int16_t, kSlots> m_index = MakeEmpty();
  static std::array<int16_t, kSlots> MakeEmpty() {
    std::array<int16_t, kSlots> a;
    a.fill(-1);
    return a;
  }
};

// Candidate B as the picture shows it: a transparent pixel over a shown colour that the
// frame's palette holds becomes that colour's index, which the viewer shows the same.
void FillShownColors(const FrameRecord& f, const FinalPalette& palette, const NeededBox& box, const CShownColors& shown,
                     int width, std::vector<uint8_t>& b) {
  if (!HasTransparency(f)) return;
  const int size = std::min(256, f.localTableFlag ? f.localCount : palette.count);
  CColorIndex indexOf;  // filled from the top: the lowest index of a colour wins
  for (int i = size; i-- > 0;)
    if (i != f.transparentIndex) indexOf.Add(Key(FrameColor(f, palette, i)), i);
  const uint8_t transparent = uint8_t(f.transparentIndex);
  // Every pixel takes the same steps, without branches that would follow the picture; most
  // colours shown are not in the palette, and a sparse table answers that at the first slot.
  const int height = int(b.size() / size_t(width));
  for (int row = 0; row < height; ++row) {
    uint8_t* px = b.data() + size_t(row) * size_t(width);
    const uint32_t* colors = shown.Colors(f.left + box.left, f.top + box.top + row);
    const uint8_t* showing = shown.Shown(f.left + box.left, f.top + box.top + row);
    for (int col = 0; col < width; ++col) {
      const int index = indexOf.Find(colors[col]);
      const bool take = (px[col] == transparent) & (showing[col] != 0) & (index >= 0);
      px[col] = take ? uint8_t(index) : px[col];
    }
  }
}

bool CropFrame(FrameRecord& f, FinalPalette& palette, const uint8_t* map, const NeededBox& box, const FrameMarks& marks,
               const CShownColors& shown, COptimizerRun& run, const OptimizerOptions& options) {
  const int oldWidth = f.width;
  const int width = box.right - box.left + 1, height = box.bottom - box.top + 1;
  std::vector<uint8_t> a, b;
  const size_t size = size_t(width) * size_t(height);
  if (!run.Allocate(a, size, errloc::kLocOptimizer2) || !run.Allocate(b, size, errloc::kLocOptimizer2)) return false;

  bool appended = false;
  const int transparent = ChooseTransparentIndex(f, palette, marks, &appended);
  bool aTookTransparent = false;
  for (int row = 0; row < height; ++row) {
    const size_t from = size_t(box.top + row) * size_t(oldWidth) + size_t(box.left);
    const uint8_t* px = f.pixels.data() + from;
    const uint8_t* needed = map + from;
    uint8_t* toA = a.data() + size_t(row) * size_t(width);
    std::copy_n(px, width, b.data() + size_t(row) * size_t(width));
    if (transparent < 0) {
      std::copy_n(px, width, toA);
      continue;
    }
    // Without branches: which pixels are needed follows the picture, not a pattern.
    uint8_t anyUnneeded = 0;
    for (int col = 0; col < width; ++col) {
      const uint8_t keep = uint8_t(-uint8_t(needed[col] != 0));
      toA[col] = uint8_t((px[col] & keep) | (uint8_t(transparent) & ~keep));
      anyUnneeded |= uint8_t(~keep);
    }
    aTookTransparent = aTookTransparent || anyUnneeded;
  }
  bool takeB = false;
  if (options.sizeDriven) FillShownColors(f, palette, box, shown, width, b);
  if (options.sizeDriven && (aTookTransparent || a != b)) {
    const int transparentIndex = transparent >= 0 ? transparent : f.transparentIndex;
    takeB = SmallestCandidate(f, width, height, a, b, transparentIndex, appended, palette, options) == 'B';
  } else if (aTookTransparent) {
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

// The box of a frame cleared to background after it is shown: its needed pixels and every
// point under it where something is shown now (the clearing must reach those), except where
// the next frame draws an opaque pixel: the screen between the two is never seen, and there
// the next frame's own pixel is what shows. Not so when the next frame is restored to
// previous: that would bring back the uncleared point. False when there is no such point.
bool ClearingBounds(const FrameRecord& f, const FrameRecord* next, const CShownColors& shown, uint8_t* map,
                    NeededBox* box) {
  std::vector<uint8_t> reach(map, map + size_t(f.width) * size_t(f.height));
  if (next && (next->disposal == 3 || next->dropped)) next = nullptr;
  const int nextTransparent = next ? TransparentOf(*next) : -1;
  for (int row = 0; row < f.height; ++row) {
    const uint8_t* showing = shown.Shown(f.left, f.top + row);
    uint8_t* line = reach.data() + size_t(row) * size_t(f.width);
    for (int col = 0; col < f.width; ++col) line[col] |= showing[col];
    // The part of this row the next frame covers: its opaque pixels need no clearing.
    const int y = f.top + row - (next ? next->top : 0);
    if (!next || y < 0 || y >= next->height) continue;
    const int from = std::max(f.left, next->left), to = std::min(f.left + f.width, next->left + next->width);
    const uint8_t* drawn = next->pixels.data() + size_t(y) * size_t(next->width);
    const uint8_t* needed = map + size_t(row) * size_t(f.width);
    for (int x = from; x < to; ++x)
      if (drawn[x - next->left] != nextTransparent && !needed[x - f.left]) line[x - f.left] = 0;
  }
  return FindNeededBounds(reach.data(), f.width, f.height, box);
}

// One frame: mark, then drop, crop or leave it. False after an allocation failure.
bool RemoveFromFrame(std::vector<FrameRecord>& frames, size_t k, FinalPalette& palette, std::vector<uint8_t>& neededMap,
                     const CShownColors& shown, COptimizerRun& run, const OptimizerOptions& options) {
  FrameRecord& f = frames[k];
  if (f.dropped || f.width <= 0 || f.height <= 0) return true;
  if (neededMap.size() < size_t(f.width) * size_t(f.height)) neededMap.resize(size_t(f.width) * size_t(f.height));
  uint8_t* map = neededMap.data();
  const FrameMarks marks = MarkNeeded(f, shown, palette, map);

  NeededBox box;
  if (f.disposal == 2 && options.sizeDriven) {
    // Its rectangle must still cover what it clears: every point showing something now.
    const FrameRecord* next = k + 1 < frames.size() ? &frames[k + 1] : nullptr;
    if (!ClearingBounds(f, next, shown, map, &box)) return true;  // draws and clears nothing
  } else if (f.disposal == 2) {
    // Disposal clears the frame's whole rectangle: a smaller one would leave the rest of
    // it showing, so such a frame keeps its rectangle (or, with nothing to show, stays).
    if (!marks.anyRedundant) return true;
    box = NeededBox{0, 0, f.width - 1, f.height - 1};
  } else if (!FindNeededBounds(map, f.width, f.height, &box)) {
    // Every pixel transparent: left as it is by the editor's rules; it shows nothing new.
    if (!marks.anyRedundant && !options.sizeDriven) return true;
    if (CanDrop(frames, k, options.sizeDriven)) {
      frames[size_t(NearestKept(frames, k))].delay += f.delay;
      f.Drop();
      return true;
    }
    // Kept for its display time, as one pixel that shows what is already there (or, when it
    // draws nothing at all, one transparent pixel).
    const int at = marks.anyRedundant ? marks.firstRedundant : 0;
    box = NeededBox{at % f.width, at / f.width, at % f.width, at / f.width};
  }
  return CropFrame(f, palette, map, box, marks, shown, run, options);
}

// The next frame's row y seen from f's row y: the columns [from, to) of f it spans (empty
// at f.width when it has no row y) and its pixels from its own left edge.
struct RowSpanOver {
  int from, to;
  const uint8_t* over;
};
RowSpanOver RowBeneath(const FrameRecord& f, const FrameRecord& next, int y) {
  if (y < next.top || y >= next.top + next.height) return {f.width, f.width, nullptr};
  const int from = std::clamp(next.left - f.left, 0, f.width);
  return {from, std::clamp(next.left + next.width - f.left, from, f.width),
          next.pixels.data() + size_t(y - next.top) * size_t(next.width)};
}

// A frame cleared to background (2) or restored (3) before the next one is drawn looks the
// same as one left in place (1) when the disposal changes nothing the next frame does not
// paint over with opaque pixels: clearing a point that shows nothing, or restoring a point
// to what it shows, is not seen. Left in place, it lets the next frame keep only what
// changes. Not when the next frame is itself restored to previous: it would bring back the
// screen before it was drawn, which now holds this frame instead of what its own disposal
// left. `shown` holds what the frames before shows at the moment `f` is drawn.
bool DisposalIsHidden(const FrameRecord& f, const FrameRecord& next, const CShownColors& shown,
                      const FinalPalette& palette, int disposal) {
  if ((disposal != 2 && disposal != 3) || f.dropped || next.dropped || next.disposal == 3) return false;
  const std::array<uint32_t, 256> keys = FrameKeys(f, palette);
  const int transparent = TransparentOf(f), nextTransparent = TransparentOf(next);
  for (int row = 0; row < f.height; ++row) {
    const int y = f.top + row;
    const uint8_t* px = f.pixels.data() + size_t(row) * size_t(f.width);
    const uint8_t* showing = shown.Shown(f.left, y);
    const uint32_t* colors = shown.Colors(f.left, y);
    const auto [from, to, over] = RowBeneath(f, next, y);
    for (int col = 0; col < f.width; ++col) {
      const bool drawn = px[col] != transparent;
      // 2: the point shows something after f is drawn; 3: f changed what it showed before.
      const bool changes =
          disposal == 2 ? drawn || showing[col] : drawn && (!showing[col] || colors[col] != keys[px[col]]);
      if (changes && (col < from || col >= to || over[f.left + col - next.left] == nextTransparent)) return false;
    }
  }
  return true;
}

// A frame's pixels for the step at it (FrameRecord::Hold); false, recorded, when memory runs out.
bool HoldPixels(FrameRecord& f, COptimizerRun& run) {
  if (f.Hold()) return true;
  run.RecordNoMemory(errloc::kLocOptimizer2);
  return false;
}

// Settles every hidden disposal (DisposalIsHidden) to 1, following what each frame shows.
// The last frame's disposal is never carried out: nothing is drawn after it, and a browser
// starts each loop on a clear screen.
bool SettleHiddenDisposals(std::vector<FrameRecord>& frames, const FinalPalette& palette, COptimizerRun& run) {
  CShownColors shown;
  if (!shown.Init(frames, run, true)) return false;
  if (frames.back().disposal == 2 || frames.back().disposal == 3) frames.back().disposal = 1;
  for (size_t j = 0; j + 1 < frames.size(); ++j) {
    if (!HoldPixels(frames[j], run) || !HoldPixels(frames[j + 1], run)) return false;
    if (DisposalIsHidden(frames[j], frames[j + 1], shown, palette, frames[j].disposal)) frames[j].disposal = 1;
    shown.Apply(frames[j], palette);
    frames[j].Release();
  }
  frames.back().Release();
  return true;
}

// How many fewer pixels `next` would have to code after `prev` restored to previous than
// after it left in place; -1 when the screens would differ. `shown` holds the screen before
// prev was drawn, and every point prev changed must be painted by an opaque pixel of next.
// Only those points code differently: a pixel of next that brings back the colour before
// prev needs coding only after prev left in place, one that repeats prev's only after the
// restore.
ptrdiff_t PixelsRestoreSaves(const FrameRecord& prev, const FrameRecord& next, const CShownColors& shown,
                             const FinalPalette& palette) {
  const std::array<uint32_t, 256> keys = FrameKeys(prev, palette), nextKeys = FrameKeys(next, palette);
  const int transparent = TransparentOf(prev), nextTransparent = TransparentOf(next);
  ptrdiff_t gain = 0;
  for (int row = 0; row < prev.height; ++row) {
    const int y = prev.top + row;
    const uint8_t* px = prev.pixels.data() + size_t(row) * size_t(prev.width);
    const uint8_t* showing = shown.Shown(prev.left, y);
    const uint32_t* colors = shown.Colors(prev.left, y);
    const auto [from, to, over] = RowBeneath(prev, next, y);
    for (int col = 0; col < prev.width; ++col) {
      const bool changes = px[col] != transparent && (!showing[col] || colors[col] != keys[px[col]]);
      if (!changes) continue;
      if (col < from || col >= to) return -1;
      const uint8_t paint = over[prev.left + col - next.left];
      if (paint == nextTransparent) return -1;
      gain += ptrdiff_t(showing[col] && nextKeys[paint] == colors[col]) - ptrdiff_t(nextKeys[paint] == keys[px[col]]);
    }
  }
  return gain;
}

// The bytes frame `f` and the frame before it, `prev`, add to the file as the stage left
// them (a dropped frame none): image data and control blocks, and the global table's growth
// when `f` appended an entry there.
size_t WrittenBytes(const FrameRecord& prev, const FrameRecord& f, const FinalPalette& palette, int globalCountBefore,
                    const OptimizerOptions& options) {
  const size_t prevControl = NeedsControlBlock(prev) ? kControlBlockBytes : 0;
  if (f.dropped) return prevControl;
  const size_t table = size_t(3 * (gifext::RoundTableSize(palette.count) - gifext::RoundTableSize(globalCountBefore))) +
                       prevControl + (NeedsControlBlock(f) ? kControlBlockBytes : 0);
  if (f.hasEncoded) return gifcodec::LzwFileBytes(f.encoded.data.size()) + table;
  const EncodeRule rule{options.compatible, options.effort >= 3, LookaheadFor(options.effort)};
  EncodedImage image;
  return EncodeImageWithin({f.pixels.data(), nullptr, f.width, f.height, f.interlaced != 0}, rule, SIZE_MAX, &image) +
         table;
}

// The restore is tried when it spares at least this share (1/16) of the pixels the next frame
// codes. On the corpus's animations and the development set it then keeps all but 75 of
// the 938 bytes trying every time saves, and video-like frames are no longer coded twice for
// nothing (13% of the time on those).
constexpr ptrdiff_t kRestoreShare = 16;

// Frame k after a frame `prev` left in place may instead follow it restored to previous,
// when every change `prev` made is painted over by frame k's opaque pixels (so frame k
// shows the same either way: DisposalIsHidden) and frame k is not itself restored. Frame k
// then needs only what differs from the screen before `prev`: a sprite moving over a still
// background codes the sprite alone, not also the background where it was. Both are
// coded and the smaller kept; the screen after frame k is the same either way, so the
// frames after it do not change. `before` holds, inside prev's rectangle, the screen
// before prev was drawn; `shown` is left as it is after frame k, whichever way won.
bool RemoveChoosingRestore(std::vector<FrameRecord>& frames, size_t k, FinalPalette& palette,
                           std::vector<uint8_t>& neededMap, CShownColors& shown, CShownColors::Region& before,
                           COptimizerRun& run, const OptimizerOptions& options) {
  FrameRecord& prev = frames[k - 1];
  FrameRecord& f = frames[k];
  // Draws frame k as it now is, keeping what its rectangle showed before for the next frame.
  const auto draw = [&] {
    before = CShownColors::Region{};  // one saved screen at a time: it may be the whole screen
    before = shown.Save(f);
    shown.Apply(f, palette);
    return true;
  };
  const auto plain = [&] { return RemoveFromFrame(frames, k, palette, neededMap, shown, run, options) && draw(); };
  if (before.colors.empty() || prev.dropped || (prev.disposal != 0 && prev.disposal != 1) || f.dropped ||
      f.disposal == 3 || f.width <= 0 || f.height <= 0)
    return plain();
  shown.Swap(before);
  const ptrdiff_t saved = PixelsRestoreSaves(prev, f, shown, palette);
  shown.Swap(before);
  if (saved <= 0) return plain();
  // Both ways are coded only when the restore spares a fair share of what frame k codes:
  // a few pixels fewer in a frame that changes nearly everywhere write the same rectangle.
  if (neededMap.size() < size_t(f.width) * size_t(f.height)) neededMap.resize(size_t(f.width) * size_t(f.height));
  MarkNeeded(f, shown, palette, neededMap.data());
  const auto needed = std::count(neededMap.begin(), neededMap.begin() + ptrdiff_t(f.width) * f.height, uint8_t(1));
  if (saved * kRestoreShare < needed) return plain();
  shown.Swap(before);
  const FrameRecord original = f;
  const FinalPalette originalPalette = palette;
  const int prevDelay = prev.delay, prevDisposal = prev.disposal;
  prev.disposal = 3;
  if (!RemoveFromFrame(frames, k, palette, neededMap, shown, run, options)) return false;
  const size_t restoredBytes = WrittenBytes(prev, f, palette, originalPalette.count, options);
  FrameRecord restored = std::move(f);
  FinalPalette restoredPalette = palette;
  shown.Swap(before);
  f = original;
  palette = originalPalette;
  prev.disposal = prevDisposal;
  if (!RemoveFromFrame(frames, k, palette, neededMap, shown, run, options)) return false;
  if (WrittenBytes(prev, f, palette, originalPalette.count, options) <= restoredBytes) return draw();
  f = std::move(restored);
  palette = restoredPalette;
  prev.disposal = 3;
  prev.delay = prevDelay;  // frame k was not merged into it after all
  shown.Swap(before);      // the screen before prev, which frame k is drawn over
  return draw();
}

}  // namespace

namespace {

// The first and last non-zero cells of a row of the map, eight cells at a time across the
// zeros; false when there is none.
bool RowSpan(const uint8_t* row, int width, int* first, int* last) {
  int x = 0;
  uint64_t word = 0;
  while (x + 8 <= width && (std::memcpy(&word, row + x, 8), word == 0)) x += 8;
  while (x < width && !row[x]) ++x;
  if (x >= width) return false;
  *first = x;
  int end = width;
  while (end - 8 > x && (std::memcpy(&word, row + end - 8, 8), word == 0)) end -= 8;
  while (!row[end - 1]) --end;
  *last = end - 1;
  return true;
}

}  // namespace

bool FindNeededBounds(const uint8_t* map, int width, int height, NeededBox* box) {
  int top = -1, bottom = -1, left = width, right = -1;
  for (int y = 0; y < height; ++y) {
    int first = 0, last = 0;
    if (!RowSpan(map + size_t(y) * size_t(width), width, &first, &last)) continue;
    if (top < 0) top = y;
    bottom = y;
    left = std::min(left, first);
    right = std::max(right, last);
  }
  if (top < 0) return false;
  *box = NeededBox{left, top, right, bottom};
  return true;
}

bool RemoveRedundantPixels(std::vector<FrameRecord>& frames, FinalPalette& palette, std::vector<uint8_t>& neededMap,
                           COptimizerRun& run, const OptimizerOptions& options) {
  if (frames.size() < 2) return true;
  if (options.sizeDriven && !SettleHiddenDisposals(frames, palette, run)) return false;
  CShownColors shown;
  if (!shown.Init(frames, run, options.sizeDriven)) return false;
  if (!HoldPixels(frames[0], run)) return false;
  CShownColors::Region before;  // inside the previous frame, the screen before it
  if (options.sizeDriven) before = shown.Save(frames[0]);
  shown.Apply(frames[0], palette);
  frames[0].Release();
  for (size_t k = 1; k < frames.size(); ++k) {
    if (StepOrAbort()) return false;
    // Each step needs the frame and the next one (what a frame cleared to background must
    // still cover depends on it), and the size-driven restore choice the one before; a packed
    // run holds no more than these three.
    if (!HoldPixels(frames[k], run) || (k + 1 < frames.size() && !HoldPixels(frames[k + 1], run))) return false;
    if (options.sizeDriven && !HoldPixels(frames[k - 1], run)) return false;
    if (!options.sizeDriven) {
      if (!RemoveFromFrame(frames, k, palette, neededMap, shown, run, options)) return false;
      shown.Apply(frames[k], palette);
    } else if (!RemoveChoosingRestore(frames, k, palette, neededMap, shown, before, run, options)) {
      return false;
    }
    frames[k - 1].Release();
    if (!frames[k].StoreIfChanged()) {
      run.RecordNoMemory(errloc::kLocOptimizer2);
      return false;
    }
  }
  return true;
}

}  // namespace optimize
