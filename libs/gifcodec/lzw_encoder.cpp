#include "libs/gifcodec/lzw_encoder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace gifcodec {

namespace {

constexpr int kMaxWidth = 12;
constexpr int kCodeLimit = 4096;     // 12-bit codes: 0..4095
constexpr int kWhenFullLast = 4095;  // giflib clears instead of making this entry
constexpr int kEagerMargin = 4;
constexpr int kAdaptiveWindow = 512;  // codes per stretch
constexpr int kAdaptiveLoss = 24;     // clear when a stretch covers 1/24 fewer pixels

// (prefix << 8 | index) -> code, open addressing. Each slot is one 32-bit word, the 20-bit
// key above the 12-bit code, so the table (32 KB) stays in the first-level cache. All ones
// is no valid word (code 4095 is never a prefix when an entry is made) and marks a free slot.
class CDictionary {
 public:
  static constexpr size_t kSlots = 8192;  // twice the 4096 codes keeps probes short
  static constexpr uint32_t kFree = 0xFFFFFFFFu;

  void Clear() { m_slot.fill(kFree); }
  // The code of `key`, or -1 with `*slot` set to where it goes.
  int Find(uint32_t key, size_t* slot) const {
    size_t at = (key * 2654435761u) >> (32 - 13);
    for (;;) {
      const uint32_t word = m_slot[at];
      if (word == kFree) break;
      if ((word >> 12) == key) return int(word & 0xFFF);
      at = (at + 1) & (kSlots - 1);
    }
    *slot = at;
    return -1;
  }
  void Add(size_t slot, uint32_t key, int code) { m_slot[slot] = key << 12 | uint32_t(code); }

 private:
  std::array<uint32_t, kSlots> m_slot{};
};

// The entries that follow each code, for lossy coding's search of the strings near the
// pixels: which codes extend a code, each by one index.
class CCodeTree {
 public:
  void Clear() { m_first.fill(-1); }
  void Link(uint32_t parent, int index, int code) {
    m_suffix[size_t(code)] = int16_t(index);
    m_next[size_t(code)] = m_first[parent];
    m_first[parent] = int16_t(code);
  }
  int First(int code) const { return m_first[size_t(code)]; }
  int Next(int code) const { return m_next[size_t(code)]; }
  int Suffix(int code) const { return m_suffix[size_t(code)]; }

 private:
  std::array<int16_t, kCodeLimit> m_first{}, m_next{}, m_suffix{};
};

// Packs codes, or only counts their bits when there is no output.
class CBitSink {
 public:
  explicit CBitSink(std::vector<uint8_t>* out) : m_out(out) {}
  void Put(int code, int width) {
    m_bits += uint64_t(width);
    if (!m_out) return;
    m_acc |= uint32_t(code) << m_used;
    m_used += width;
    while (m_used >= 8) {
      m_out->push_back(uint8_t(m_acc));
      m_acc >>= 8;
      m_used -= 8;
    }
  }
  uint64_t Bits() const { return m_bits; }
  size_t Finish() {
    if (m_out && m_used > 0) m_out->push_back(uint8_t(m_acc));
    return size_t((m_bits + 7) / 8);
  }

 private:
  std::vector<uint8_t>* m_out;
  uint64_t m_bits = 0;
  uint32_t m_acc = 0;
  int m_used = 0;
};

// When the dictionary starts afresh: the reset rule, kept apart from the coding. While the
// dictionary grows, a rule may clear it instead of making the next entry; once it is full
// (kFrozen, kAdaptive), kAdaptive watches how many pixels each stretch of codes covers and
// clears when a stretch falls clearly behind the best one since the dictionary filled.
class CResetPolicy {
 public:
  explicit CResetPolicy(LzwReset rule)
      : m_adaptive(rule == LzwReset::kAdaptive), m_freezes(rule == LzwReset::kFrozen || rule == LzwReset::kAdaptive),
        m_clearAt(rule == LzwReset::kEager ? kWhenFullLast - kEagerMargin : kWhenFullLast) {}

  // Whether a clear code is written instead of the entry `nextCode` of a growing dictionary.
  bool ClearsInsteadOf(int nextCode) const { return !m_freezes && nextCode >= m_clearAt; }
  // The dictionary filled with the code that ends before pixel i.
  void Filled(size_t i) {
    m_stretchStart = i;
    m_stretchCodes = 0;
  }
  // A code of the full dictionary ended before pixel i: whether a clear code is due now.
  bool ClearsWhenFull(size_t i) {
    if (!m_adaptive || ++m_stretchCodes != kAdaptiveWindow) return false;
    const size_t covered = i - m_stretchStart;
    m_stretchStart = i;
    m_stretchCodes = 0;
    m_bestStretch = std::max(m_bestStretch, covered);
    if (covered * kAdaptiveLoss >= m_bestStretch * (kAdaptiveLoss - 1)) return false;
    m_bestStretch = 0;
    return true;
  }

 private:
  bool m_adaptive, m_freezes;
  int m_clearAt;
  // kAdaptive: pixels covered by the current stretch of codes, and the best stretch.
  size_t m_stretchStart = 0, m_bestStretch = 0;
  int m_stretchCodes = 0;
};

// One stream: the codes of `count` pixels, the dictionary a decoder builds from them, and
// the marks of its pace. Run() writes the whole stream once.
class CLzwEncoder {
 public:
  CLzwEncoder(const uint8_t* pixels, size_t count, const LzwOptions& options, std::vector<uint8_t>* out)
      : m_pixels(pixels), m_count(count), m_options(options),
        m_lossy(options.lossy && options.lossy->rgb && options.lossy->bound > 0 ? options.lossy : nullptr),
        m_tree(Tree()), m_alternative(m_lossy ? nullptr : options.alternative),
        m_minSize(std::clamp(options.minCodeSize, 2, 8)), m_clearCode(1 << m_minSize), m_firstFree(m_clearCode + 2),
        m_startWidth(m_minSize + 1), m_policy(options.reset), m_dict(Dictionary()), m_sink(out),
        m_ahead(options.keepUpWith) {
    m_dict.Clear();
    m_giveUpBits = options.giveUpAbove >= std::numeric_limits<size_t>::max() / 8
                       ? std::numeric_limits<uint64_t>::max()
                       : uint64_t(options.giveUpAbove) * 8 + 8;
    // Pace marks: every `step` pixels, when the stream keeps or follows one.
    m_step = options.progress ? options.progress->step : m_ahead ? m_ahead->step : 0;
    if (options.progress) options.progress->bits.clear();
    m_nextMark = m_step ? m_step : std::numeric_limits<size_t>::max();
    m_width = m_startWidth;
    m_nextCode = m_firstFree;
  }

  size_t Run(int* clears) {
    m_sink.Put(m_clearCode, m_width);
    if (m_lossy) m_tree.Clear();
    if (m_count > 0 && m_pixels) {
      if (const int why = m_lossy ? CodePixelsLossy() : CodePixels()) return Stop(why, clears);
    }
    if (m_options.endCode) m_sink.Put(m_clearCode + 1, m_width);
    if (clears) *clears = m_cleared;
    return m_sink.Finish();
  }

 private:
  enum { kGoOn, kGaveUp, kBehind };  // why a stream stops
  static constexpr size_t kNoSlot = std::numeric_limits<size_t>::max();  // no entry to add

  static CCodeTree& Tree() {
    thread_local std::unique_ptr<CCodeTree> tree;
    if (!tree) tree = std::make_unique<CCodeTree>();
    return *tree;
  }

  static CDictionary& Dictionary() {
    thread_local std::unique_ptr<CDictionary> dictionary;  // kept between streams
    if (!dictionary) dictionary = std::make_unique<CDictionary>();
    return *dictionary;
  }

  // Each string's codes, one per length, three of them: a chain of entries only goes to
  // higher codes, so none is longer than the code range.
  static int* Chains() {
    thread_local std::unique_ptr<int[]> chains;
    if (!chains) chains = std::make_unique<int[]>(3 * (kCodeLimit + 1));
    return chains.get();
  }

  size_t Stop(int why, int* clears) {
    if (clears) *clears = m_cleared;
    return why == kGaveUp ? m_sink.Finish() : std::numeric_limits<size_t>::max();
  }

  void Clear() {
    m_sink.Put(m_clearCode, m_width);
    ++m_cleared;
    m_dict.Clear();
    if (m_lossy) m_tree.Clear();
    m_width = m_startWidth;
    m_nextCode = m_firstFree;
  }

  // Writes `code` for the string that ends before pixel i, and makes the entry a decoder makes
  // for it while the dictionary grows: `key` (the code and pixel i), at `slot`. Returns kGoOn,
  // or why the stream stops.
  int Emit(int code, size_t i, uint32_t key, size_t slot) {
    m_sink.Put(code, m_width);
    if (m_sink.Bits() > m_giveUpBits) return kGaveUp;
    while (i >= m_nextMark) {
      const uint64_t bits = m_sink.Bits();
      if (m_options.progress) m_options.progress->bits.push_back(bits);
      if (m_ahead && m_mark >= m_options.paceFrom && m_mark < m_ahead->bits.size() &&
          BehindAtMark(bits, m_ahead->bits[m_mark], m_options.paceMargin))
        return kBehind;
      ++m_mark;
      m_nextMark += m_step;
    }
    if (m_nextCode >= kCodeLimit) {
      if (m_policy.ClearsWhenFull(i)) Clear();
    } else {
      if (m_nextCode >= (1 << m_width) && m_width < kMaxWidth) ++m_width;
      if (m_policy.ClearsInsteadOf(m_nextCode)) {
        Clear();
      } else {
        // A lossy string may end where the dictionary holds its next pixel already (the
        // colours strayed too far to take it): the decoder makes the entry all the same.
        if (slot != kNoSlot) m_dict.Add(slot, key, m_nextCode);
        if (m_lossy && slot != kNoSlot) m_tree.Link(key >> 8, int(key & 0xFF), m_nextCode);
        if (++m_nextCode == kCodeLimit) m_policy.Filled(i);
      }
    }
    return kGoOn;
  }

  // The code of the string `last` followed by pixel k (or by its alternative), or -1.
  int Follow(int last, size_t k, size_t* slot) const {
    const int code = m_dict.Find((uint32_t(last) << 8) | m_pixels[k], slot);
    if (code >= 0 || !m_alternative || m_alternative[k] == m_pixels[k]) return code;
    size_t unused = 0;
    return m_dict.Find((uint32_t(last) << 8) | m_alternative[k], &unused);
  }

  // Goes on with the string of `length` pixels at q (codes[length - 1] its code) while the
  // dictionary holds the next pixel, or its alternative, after it.
  size_t Extend(size_t q, size_t length, int* codes) const {
    int code = codes[length - 1];
    for (size_t k = q + length; k < m_count; ++k) {
      size_t unused = 0;
      const int next = Follow(code, k, &unused);
      if (next < 0) break;
      codes[length++] = code = next;
    }
    return length;
  }

  // Every pixel's codes, the last one included; kGoOn, or why the stream stopped.
  int CodePixels() {
    const size_t shorter = size_t(std::max(m_options.lookahead, 0));
    int last = m_pixels[0];  // the code of the string being matched
    size_t p = 0;            // where it starts
    for (;;) {
      // The longest strings while the dictionary grows, or all along without lookahead.
      size_t i = p + 1;
      last = m_pixels[p];
      for (; i < m_count; ++i) {
        size_t slot = 0;
        const uint32_t key = (uint32_t(last) << 8) | m_pixels[i];
        const int code = Follow(last, i, &slot);
        if (code >= 0) {
          last = code;
          continue;
        }
        if (const int why = Emit(last, i, key, slot)) return why;
        last = m_pixels[i];
        if (shorter && m_nextCode >= kCodeLimit) break;
      }
      p = i;
      if (i >= m_count) break;
      bool regrows = false;
      if (const int why = CodeFullDictionary(shorter, p, last, regrows)) return why;
      if (!regrows) break;
    }
    m_sink.Put(last, m_width);
    // The decoder makes an entry for the last code too; the end code must fit its width.
    if (m_nextCode < kCodeLimit && m_nextCode >= (1 << m_width) && m_width < kMaxWidth) ++m_width;
    return kGoOn;
  }

  // The dictionary is full (frozen, or adaptive until its next clear): a shorter string makes
  // no entry there, so one is written when the code after it reaches further. While the
  // dictionary grows, a shorter string would make an entry it already holds (itself and the
  // next pixel), wasting a code and the longer entry: that loses more than the better cut
  // gains. Codes from pixel p on until the end (`last` the code left to write) or until an
  // adaptive clear (`regrows`, p where the growing dictionary takes over again).
  int CodeFullDictionary(size_t shorter, size_t& p, int& last, bool& regrows) {
    int* here = Chains();                     // the string at p
    int* after = here + (kCodeLimit + 1);     // the longest after it
    int* scratch = after + (kCodeLimit + 1);  // one after a shorter string
    here[0] = m_pixels[p];
    size_t length = Extend(p, 1, here);
    while (p + length < m_count) {
      const size_t q = p + length;
      after[0] = m_pixels[q];
      const size_t afterLength = Extend(q, 1, after);
      size_t take = length, reach = length + afterLength;
      for (size_t l = length - 1; l >= 1 && l + shorter >= length; --l) {
        scratch[0] = m_pixels[p + l];
        const size_t m = Extend(p + l, 1, scratch);
        if (l + m > reach) reach = l + m, take = l;
      }
      const int clearedBefore = m_cleared;
      if (const int why = Emit(here[take - 1], p + take, 0, 0)) return why;
      p += take;
      if (m_cleared != clearedBefore) {
        regrows = true;
        return kGoOn;
      }
      if (take == length) {
        std::swap(here, after);
        length = afterLength;
      } else {
        here[0] = m_pixels[p];
        length = Extend(p, 1, here);
      }
    }
    last = here[length - 1];
    return kGoOn;
  }

  // The error of pixel k shown as index `index`: the squared RGB distance, or above any
  // bound where transparency would change.
  int Error(size_t k, int index) const {
    if (m_lossy->target) return ShownError(k, index);
    const int own = m_pixels[k];
    if (index == own) return 0;
    const int transparent = m_lossy->transparent;
    if (own == transparent || index == transparent) return std::numeric_limits<int>::max();
    const uint8_t *a = m_lossy->rgb + 3 * own, *b = m_lossy->rgb + 3 * index;
    const int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return dr * dr + dg * dg + db * db;
  }

  // Error() where what is to be shown is given: the distance of what `index` shows at pixel
  // k from it, or above any bound where one shows nothing and the other something.
  int ShownError(size_t k, int index) const {
    const uint32_t target = m_lossy->target[k];
    uint32_t shown = m_lossy->beneath[k];
    if (index != m_lossy->transparent) {
      const uint8_t* c = m_lossy->rgb + 3 * index;
      shown = 0xFF000000u | uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2];
    }
    if ((target >> 24) == 0 || (shown >> 24) == 0)
      return (target >> 24) == (shown >> 24) ? 0 : std::numeric_limits<int>::max();
    int sum = 0;
    for (int shift : {0, 8, 16}) {
      const int d = int((target >> shift) & 0xFF) - int((shown >> shift) & 0xFF);
      sum += d * d;
    }
    return sum;
  }

  // A string found by LossyString: its code, length, first index and total error.
  struct LossyMatch {
    int code = 0;
    size_t length = 0;
    int root = 0;
    int64_t error = 0;

    bool WorseThan(size_t l, int64_t e) const { return l > length || (l == length && e < error); }
  };

  // Entries a search takes at most: on the corpus's animations more find nothing longer,
  // and a tenth of it loses 4% of the saving.
  static constexpr int kLossyVisits = 2048;
  // A string whose first index is another than the pixel's own must cover this many pixels
  // more than the best from its own: each such string adds the error of its first pixel, and
  // on the corpus's animations a margin of 3 saves 3% more than none at the same PSNR.
  static constexpr size_t kOtherFirstMargin = 3;

  // The longest string the dictionary holds from pixel p on whose every pixel is within the
  // bound (the least total error among equally long ones), searched depth first through the
  // entries after the pixel's own index. Then those after each other index within the bound
  // of the pixel, where one is longer by the margin.
  LossyMatch LossyString(size_t p) {
    LossyMatch own{m_pixels[p], 1, m_pixels[p], 0};
    int visits = 0;
    Search(p, m_pixels[p], own, visits);
    LossyMatch best = own;
    best.length += kOtherFirstMargin - 1;
    for (int root = 0; root < m_clearCode && visits < kLossyVisits; ++root) {
      if (root != m_pixels[p] && m_tree.First(root) >= 0 && Error(p, root) <= m_lossy->bound)
        Search(p, root, best, visits);
    }
    return best.root == own.root ? own : best;
  }

  // The strings that start with index `root` at pixel p, depth first; a longer (or as long
  // with less error) one than `best` replaces it.
  void Search(size_t p, int root, LossyMatch& best, int& visits) {
    struct Level {
      int node, child;  // the string's code, the next entry after it to try
      int64_t error;    // total error of the string
    };
    thread_local std::unique_ptr<Level[]> levels;
    if (!levels) levels = std::make_unique<Level[]>(kCodeLimit + 1);
    levels[0] = Level{root, m_tree.First(root), Error(p, root)};
    for (ptrdiff_t d = 0; d >= 0;) {
      Level& at = levels[size_t(d)];
      const size_t k = p + size_t(d) + 1;  // the pixel a child would cover
      if (at.child < 0 || k >= m_count || visits >= kLossyVisits) {
        --d;
        continue;
      }
      const int child = at.child;
      at.child = m_tree.Next(child);
      const int error = Error(k, m_tree.Suffix(child));
      if (error > m_lossy->bound) continue;
      ++visits;
      const size_t length = size_t(d) + 2;
      const int64_t total = at.error + error;
      if (best.WorseThan(length, total)) best = {child, length, root, total};
      levels[size_t(++d)] = Level{child, m_tree.First(child), total};
    }
  }

  // Lossy coding: every code the longest string within the bound. The entry a decoder makes
  // after a code is that string and the first index of the next one, so the next string is
  // chosen before the code is written; a clear code in between makes it be chosen afresh.
  int CodePixelsLossy() {
    size_t p = 0;
    LossyMatch here = LossyString(p);
    for (;;) {
      const size_t i = p + here.length;
      if (i >= m_count) {
        m_sink.Put(here.code, m_width);
        break;
      }
      const LossyMatch next = LossyString(i);
      size_t slot = kNoSlot;
      const uint32_t key = (uint32_t(here.code) << 8) | uint32_t(next.root);
      if (m_nextCode < kCodeLimit && m_dict.Find(key, &slot) >= 0) slot = kNoSlot;
      const int clearedBefore = m_cleared;
      if (const int why = Emit(here.code, i, key, slot)) return why;
      if (m_cleared != clearedBefore) {
        here = LossyString(i);
      } else {
        // The entry just made may lengthen the next string (a string followed by its own
        // first index).
        here = next;
        int visits = 0;
        if (slot != kNoSlot) Search(i, next.root, here, visits);
      }
      p = i;
    }
    if (m_nextCode < kCodeLimit && m_nextCode >= (1 << m_width) && m_width < kMaxWidth) ++m_width;
    return kGoOn;
  }

  const uint8_t* m_pixels;
  size_t m_count;
  const LzwOptions& m_options;
  const LzwLossy* m_lossy;
  CCodeTree& m_tree;
  const uint8_t* m_alternative;
  int m_minSize, m_clearCode, m_firstFree, m_startWidth;
  CResetPolicy m_policy;
  CDictionary& m_dict;
  CBitSink m_sink;
  uint64_t m_giveUpBits = 0;
  const LzwPace* m_ahead;
  size_t m_step = 0, m_nextMark = 0, m_mark = 0;
  int m_width = 0, m_nextCode = 0, m_cleared = 0;
};

}  // namespace

int MinCodeSizeFor(int highestIndex) {
  int bits = 2;
  while (bits < 8 && highestIndex >= (1 << bits)) ++bits;
  return bits;
}

size_t LzwCompress(const uint8_t* pixels, size_t count, const LzwOptions& options, std::vector<uint8_t>* out,
                   int* clears) {
  return CLzwEncoder(pixels, count, options, out).Run(clears);
}

namespace {

// Codes read back from a stream, low bits first, as CBitSink writes them.
class CBitSource {
 public:
  explicit CBitSource(const std::vector<uint8_t>& in) : m_in(in) {}
  // The next code of `width` bits; false when the stream ends before it.
  bool Read(int width, int* code) {
    while (m_held < width) {
      if (m_at >= m_in.size()) return false;
      m_acc |= uint32_t(m_in[m_at++]) << m_held;
      m_held += 8;
    }
    *code = int(m_acc & ((1u << width) - 1));
    m_acc >>= width;
    m_held -= width;
    return true;
  }

 private:
  const std::vector<uint8_t>& m_in;
  uint32_t m_acc = 0;
  int m_held = 0;
  size_t m_at = 0;
};

}  // namespace

bool LzwDecode(const std::vector<uint8_t>& in, int minCodeSize, size_t count, std::vector<uint8_t>* pixels) {
  const int minSize = std::clamp(minCodeSize, 2, 8);
  const int clearCode = 1 << minSize, endCode = clearCode + 1;
  // Each code's string as its last index and the code before it, read back to front.
  std::vector<uint16_t> prefix(kCodeLimit);
  std::vector<uint8_t> suffix(kCodeLimit), first(kCodeLimit), string(kCodeLimit + 1);
  for (int i = 0; i < clearCode; ++i) suffix[size_t(i)] = first[size_t(i)] = uint8_t(i);
  pixels->clear();
  pixels->reserve(count);
  CBitSource source(in);
  int width = minSize + 1, nextCode = clearCode + 2, previous = -1;
  while (pixels->size() < count) {
    int code = 0;
    if (!source.Read(width, &code)) return false;
    if (code == clearCode) {
      width = minSize + 1;
      nextCode = clearCode + 2;
      previous = -1;
      continue;
    }
    if (code == endCode || code > nextCode || (code == nextCode && previous < 0)) return false;
    if (previous >= 0 && nextCode < kCodeLimit) {
      // The entry a decoder makes: the previous string and the first index of this one.
      prefix[size_t(nextCode)] = uint16_t(previous);
      first[size_t(nextCode)] = first[size_t(previous)];
      suffix[size_t(nextCode)] = code == nextCode ? first[size_t(previous)] : first[size_t(code)];
      ++nextCode;
      if (nextCode >= (1 << width) && width < kMaxWidth) ++width;
    }
    size_t length = 0;
    for (int c = code; c >= clearCode; c = prefix[size_t(c)]) string[length++] = suffix[size_t(c)];
    string[length++] = uint8_t(code >= clearCode ? first[size_t(code)] : code);
    while (length > 0 && pixels->size() < count) pixels->push_back(string[--length]);
    previous = code;
  }
  return true;
}

bool LzwRemapIndices(const std::vector<uint8_t>& in, int minCodeSize, const uint8_t* map, std::vector<uint8_t>* out,
                     bool* used) {
  const int minSize = std::clamp(minCodeSize, 2, 8);
  const int clearCode = 1 << minSize, endCode = clearCode + 1;
  CBitSink sink(out);
  CBitSource source(in);
  // The widths follow the encoder's rule: one entry a code while the dictionary grows, a
  // wider code once the next entry needs it, all afresh after a clear code.
  int width = minSize + 1, nextCode = clearCode + 2;
  for (;;) {
    int code = 0;
    if (!source.Read(width, &code)) return false;
    if (code < clearCode) {
      if (used) used[code] = true;
      sink.Put(map ? map[code] : code, width);
    } else {
      sink.Put(code, width);
    }
    if (code == endCode) break;
    if (code == clearCode) {
      width = minSize + 1;
      nextCode = clearCode + 2;
    } else if (nextCode < kCodeLimit) {
      if (nextCode >= (1 << width) && width < kMaxWidth) ++width;
      ++nextCode;
    }
  }
  sink.Finish();
  return true;
}

}  // namespace gifcodec
