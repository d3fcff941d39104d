#include "libs/common/quantiser.h"

#include <dlfcn.h>
#include <libimagequant.h>

#include <algorithm>
#include <cstring>

namespace common {

namespace {

// libimagequant one step slower than its default: noticeably better palettes for
// photographic frames at a cost the optimiser can afford.
constexpr int kSpeed = 3;

// Counts of distinct 24-bit colours over all frames, in an open-addressing table that
// grows by doubling. Keys are 0x00RRGGBB + 1 so that 0 marks an empty slot.
class CColorCounter {
 public:
  CColorCounter() : m_keys(1024, 0), m_counts(1024, 0) {}

  void Add(uint32_t rgb) {
    const uint32_t key = rgb + 1;
    size_t mask = m_keys.size() - 1;
    size_t slot = (key * 2654435761u) & mask;
    while (m_keys[slot] != 0 && m_keys[slot] != key) slot = (slot + 1) & mask;
    if (m_keys[slot] == 0) {
      m_keys[slot] = key;
      if (++m_used * 2 > m_keys.size()) {
        ++m_counts[slot];
        Grow();
        return;
      }
    }
    ++m_counts[slot];
  }

  std::vector<liq_histogram_entry> Entries() const {
    std::vector<liq_histogram_entry> out;
    out.reserve(m_used);
    for (size_t i = 0; i < m_keys.size(); ++i) {
      if (m_keys[i] == 0) continue;
      const uint32_t rgb = m_keys[i] - 1;
      liq_histogram_entry e;
      e.color = liq_color{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
      e.count = m_counts[i];
      out.push_back(e);
    }
    return out;
  }

 private:
  void Grow() {
    std::vector<uint32_t> keys(m_keys.size() * 2, 0), counts(m_keys.size() * 2, 0);
    const size_t mask = keys.size() - 1;
    for (size_t i = 0; i < m_keys.size(); ++i) {
      if (m_keys[i] == 0) continue;
      size_t slot = (m_keys[i] * 2654435761u) & mask;
      while (keys[slot] != 0) slot = (slot + 1) & mask;
      keys[slot] = m_keys[i];
      counts[slot] = m_counts[i];
    }
    m_keys.swap(keys);
    m_counts.swap(counts);
  }

  std::vector<uint32_t> m_keys;
  std::vector<uint32_t> m_counts;
  size_t m_used = 0;
};

void CountFrame(CColorCounter& counter, const uint8_t* rgb, const uint8_t* mask, size_t pixels) {
  // Runs of one colour are common in animation frames; count them without probing.
  uint32_t last = 0xFFFFFFFFu;
  uint32_t run = 0;
  for (size_t i = 0; i < pixels; ++i) {
    if (mask && mask[i] == 0) continue;
    const uint8_t* p = rgb + i * 3;
    const uint32_t c = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    if (c == last) {
      ++run;
      continue;
    }
    for (; run > 0; --run) counter.Add(last);
    last = c;
    run = 1;
  }
  for (; run > 0; --run) counter.Add(last);
}

// The palette's own lookup: squared RGB distance, the lowest index on ties.
int NearestIndex(const platform::CPalette& palette, const uint8_t* p) {
  return std::max(palette.GetNearestPaletteIndex(platform::RGB(p[0], p[1], p[2])), 0);
}

// Plain mapping: the nearest entry by squared RGB distance (the lowest index on ties),
// which is also the mapping of least squared error. Each distinct colour is looked up once;
// animation frames hold few of them.
void MapNearest(const platform::CPalette& palette, const uint8_t* rgb, size_t pixels, std::vector<uint8_t>& out) {
  constexpr size_t kSlots = 4096;
  std::vector<uint32_t> keys(kSlots, 0);  // colour + 1; 0 = empty
  std::vector<uint8_t> values(kSlots, 0);
  size_t used = 0;
  out.resize(pixels);
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* p = rgb + i * 3;
    const uint32_t key = ((uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2]) + 1;
    size_t slot = (key * 2654435761u) >> 20;
    while (keys[slot] != 0 && keys[slot] != key) slot = (slot + 1) & (kSlots - 1);
    if (keys[slot] != key) {
      if (used * 2 >= kSlots) {  // a colourful frame: start the cache afresh
        std::fill(keys.begin(), keys.end(), 0u);
        used = 0;
        slot = (key * 2654435761u) >> 20;
      }
      keys[slot] = key;
      values[slot] = uint8_t(NearestIndex(palette, p));
      ++used;
    }
    out[i] = values[slot];
  }
}

// The nearest entry by squared RGB distance, the lowest index on ties (as the palette's own
// lookup), found among the entries sorted by green: the search stops on each side once the
// green difference alone is beyond the best distance. Dithered colours are nearly all
// different, so a cache of looked-up colours would not help; this visits a few entries.
class CNearestColor {
 public:
  explicit CNearestColor(const platform::CPalette& palette) {
    const auto& entries = palette.Entries();
    for (size_t i = 0; i < entries.size(); ++i)
      m_sorted.push_back(Entry{entries[i].peRed, entries[i].peGreen, entries[i].peBlue, int(i)});
    std::sort(m_sorted.begin(), m_sorted.end(),
              [](const Entry& a, const Entry& b) { return a.g != b.g ? a.g < b.g : a.index < b.index; });
  }

  int Find(int r, int g, int b) const {
    if (m_sorted.empty()) return 0;
    const auto start =
        std::lower_bound(m_sorted.begin(), m_sorted.end(), g, [](const Entry& e, int green) { return e.g < green; });
    int best = -1, bestDistance = 0;
    auto consider = [&](const Entry& e) {
      const int dr = e.r - r, dg = e.g - g, db = e.b - b;
      const int d = dr * dr + dg * dg + db * db;
      if (best < 0 || d < bestDistance || (d == bestDistance && e.index < best)) {
        best = e.index;
        bestDistance = d;
      }
    };
    for (auto it = start; it != m_sorted.end() && (best < 0 || (it->g - g) * (it->g - g) <= bestDistance); ++it)
      consider(*it);
    for (auto it = start; it != m_sorted.begin();) {
      --it;
      if (best >= 0 && (it->g - g) * (it->g - g) > bestDistance) break;
      consider(*it);
    }
    return best;
  }

 private:
  struct Entry {
    int r, g, b, index;
  };
  std::vector<Entry> m_sorted;
};

// Floyd–Steinberg over the opaque pixels only, in serpentine order: a masked (transparent)
// pixel neither passes its own error on nor takes any, and the share that would reach it is
// dropped; it is mapped to its nearest entry (the caller replaces it anyway). A frame whose
// opaque colours are all in the palette has no error anywhere and maps exactly as without
// dither.
void DitherFloydSteinberg(const platform::CPalette& palette, const uint8_t* rgb, const uint8_t* mask, int width,
                          int height, std::vector<uint8_t>& out) {
  const CNearestColor nearest(palette);
  const auto& entries = palette.Entries();
  const size_t w = size_t(width);
  out.resize(w * size_t(height));
  // Errors in sixteenths, for this row and the next, with a spare column at each end.
  std::vector<int> current((w + 2) * 3, 0), below((w + 2) * 3, 0);
  auto opaque = [&](size_t i) { return !mask || mask[i] != 0; };
  for (int y = 0; y < height; ++y) {
    const bool forward = (y % 2) == 0;
    const int step = forward ? 1 : -1;
    std::fill(below.begin(), below.end(), 0);
    for (int n = 0; n < width; ++n) {
      const int x = forward ? n : width - 1 - n;
      const size_t i = size_t(y) * w + size_t(x);
      const uint8_t* p = rgb + i * 3;
      if (!opaque(i)) {
        out[i] = uint8_t(nearest.Find(p[0], p[1], p[2]));
        continue;
      }
      int* err = &current[(size_t(x) + 1) * 3];
      int value[3];
      for (int c = 0; c < 3; ++c) value[c] = std::clamp(p[c] + (err[c] >= 0 ? err[c] + 8 : err[c] - 8) / 16, 0, 255);
      const int index = nearest.Find(value[0], value[1], value[2]);
      out[i] = uint8_t(index);
      const platform::PALETTEENTRY& e = entries[size_t(index)];
      const int diff[3] = {value[0] - e.peRed, value[1] - e.peGreen, value[2] - e.peBlue};
      if (diff[0] == 0 && diff[1] == 0 && diff[2] == 0) continue;
      const int ahead = x + step;
      const bool aheadIn = ahead >= 0 && ahead < width;
      const size_t rowBelow = size_t(y + 1) * w;
      const bool hasBelow = y + 1 < height;
      // 7/16 ahead, 3/16 below behind, 5/16 below, 1/16 below ahead; only to opaque pixels.
      auto give = [&](std::vector<int>& row, int column, int share) {
        int* to = &row[(size_t(column) + 1) * 3];
        for (int c = 0; c < 3; ++c) to[c] += diff[c] * share;
      };
      if (aheadIn && opaque(size_t(y) * w + size_t(ahead))) give(current, ahead, 7);
      if (!hasBelow) continue;
      const int behind = x - step;
      if (behind >= 0 && behind < width && opaque(rowBelow + size_t(behind))) give(below, behind, 3);
      if (opaque(rowBelow + size_t(x))) give(below, x, 5);
      if (aheadIn && opaque(rowBelow + size_t(ahead))) give(below, ahead, 1);
    }
    current.swap(below);
  }
}

// libimagequant runs its quantisation in OpenMP regions whose worker threads spin between
// regions; on a busy machine they cost more than they bring (the largest corpus animation:
// 8.7 s with them, 5.0 s without). The library links the OpenMP runtime itself, so its
// thread count is set through that runtime when it is there.
void UseOneQuantiserThread() {
  using SetThreads = void (*)(int);
  if (auto set = reinterpret_cast<SetThreads>(dlsym(RTLD_DEFAULT, "omp_set_num_threads"))) set(1);
}

}  // namespace

class CGlobalPalContext {
 public:
  ~CGlobalPalContext() {
    if (m_result) liq_result_destroy(m_result);
    if (m_attr) liq_attr_destroy(m_attr);
  }
  liq_attr* m_attr = nullptr;
  liq_result* m_result = nullptr;
  // The palette as built; every mapped frame refers to exactly these entries.
  liq_palette m_palette{};
  platform::CPalette m_entries;  // the same entries, for nearest-colour lookups
};

void GlobalPalContextDeleter::operator()(CGlobalPalContext* context) const {
  std::default_delete<CGlobalPalContext>()(context);
}

namespace {

liq_color MeanColor(const std::vector<liq_histogram_entry>& entries) {
  double r = 0, g = 0, b = 0, n = 0;
  for (const liq_histogram_entry& e : entries) {
    r += double(e.color.r) * e.count;
    g += double(e.color.g) * e.count;
    b += double(e.color.b) * e.count;
    n += e.count;
  }
  return liq_color{uint8_t(r / n + 0.5), uint8_t(g / n + 0.5), uint8_t(b / n + 0.5), 255};
}

int Finish(GlobalPalHandle context, platform::CPalette* outPalette, GlobalPalHandle* outContext) {
  std::vector<platform::PALETTEENTRY> pal(context->m_palette.count);
  for (unsigned i = 0; i < context->m_palette.count; ++i) {
    const liq_color& c = context->m_palette.entries[i];
    pal[i] = platform::PALETTEENTRY{c.r, c.g, c.b, 0};
  }
  if (!outPalette->CreatePalette(pal) || !context->m_entries.CreatePalette(pal)) return 0;
  *outContext = std::move(context);
  return 1;
}

}  // namespace

int cvt32BeginGlobalPal(int, int colors, int, int, int, GlobalPalSupplier supplier, void* state,
                        platform::CPalette* outPalette, GlobalPalHandle* outContext) {
  if (colors < 1 || colors > 256 || !supplier || !outPalette || !outContext) return 0;
  GlobalPalHandle context(new CGlobalPalContext);
  context->m_attr = liq_attr_create();
  if (!context->m_attr) return 0;
  liq_set_max_colors(context->m_attr, colors);
  liq_set_speed(context->m_attr, kSpeed);

  CColorCounter counter;
  const uint8_t* rgb = nullptr;
  const uint8_t* mask = nullptr;
  int width = 0, height = 0;
  while (supplier(&rgb, &mask, &width, &height, state) == 1) {
    if (!rgb || width <= 0 || height <= 0) return 0;
    CountFrame(counter, rgb, mask, size_t(width) * size_t(height));
  }
  std::vector<liq_histogram_entry> entries = counter.Entries();
  // Frames that are wholly masked still get a (black) palette, so the caller can map them.
  if (entries.empty()) entries.push_back(liq_histogram_entry{liq_color{0, 0, 0, 255}, 1});
  if (colors == 1) {
    // The library makes at least two colours; one is the weighted mean of all.
    context->m_palette.count = 1;
    context->m_palette.entries[0] = MeanColor(entries);
    return Finish(std::move(context), outPalette, outContext);
  }

  UseOneQuantiserThread();
  liq_histogram* histogram = liq_histogram_create(context->m_attr);
  if (!histogram) return 0;
  liq_error err = liq_histogram_add_colors(histogram, context->m_attr, entries.data(), int(entries.size()), 0);
  if (err == LIQ_OK) err = liq_histogram_quantize(histogram, context->m_attr, &context->m_result);
  liq_histogram_destroy(histogram);
  if (err != LIQ_OK || !context->m_result) return 0;

  context->m_palette = *liq_get_palette(context->m_result);
  return Finish(std::move(context), outPalette, outContext);
}

int cvt32ToI8GlobalPal(const uint8_t* rgb, const uint8_t* mask, int width, int height, std::vector<uint8_t>* out,
                       int dither, int, const GlobalPalHandle& context) {
  if (!out) return 0;
  out->clear();
  if (!context || !rgb || width <= 0 || height <= 0) return 0;
  const size_t pixels = size_t(width) * size_t(height);
  if (!context->m_result) {  // the one-colour palette
    out->assign(pixels, 0);
    return 1;
  }
  if (!dither) {
    MapNearest(context->m_entries, rgb, pixels, *out);
    return 1;
  }
  DitherFloydSteinberg(context->m_entries, rgb, mask, width, height, *out);
  return 1;
}

void cvt32EndGlobalPal(GlobalPalHandle& context) { context.reset(); }

}  // namespace common
