#include "libs/gifcodec/lzw_encoder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace gifsa {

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

}  // namespace

int MinCodeSizeFor(int highestIndex) {
  int bits = 2;
  while (bits < 8 && highestIndex >= (1 << bits)) ++bits;
  return bits;
}

size_t LzwCompress(const uint8_t* pixels, size_t count, const LzwOptions& options, std::vector<uint8_t>* out,
                   int* clears) {
  int cleared = 0;
  const int minSize = std::clamp(options.minCodeSize, 2, 8);
  const int clearCode = 1 << minSize;
  const int endCode = clearCode + 1;
  const int firstFree = clearCode + 2;
  const int startWidth = minSize + 1;
  const int clearAt = options.reset == LzwReset::kEager ? kWhenFullLast - kEagerMargin : kWhenFullLast;
  const bool freezes = options.reset == LzwReset::kFrozen || options.reset == LzwReset::kAdaptive;
  thread_local std::unique_ptr<CDictionary> dictionary;  // kept between calls
  if (!dictionary) dictionary = std::make_unique<CDictionary>();
  CDictionary& dict = *dictionary;
  dict.Clear();

  CBitSink sink(out);
  const uint64_t giveUpBits = options.giveUpAbove >= std::numeric_limits<size_t>::max() / 8
                                  ? std::numeric_limits<uint64_t>::max()
                                  : uint64_t(options.giveUpAbove) * 8 + 8;
  // Pace marks: every `step` pixels, when the stream keeps or follows one.
  const LzwPace* ahead = options.keepUpWith;
  const size_t step = options.progress ? options.progress->step : ahead ? ahead->step : 0;
  if (options.progress) options.progress->bits.clear();
  size_t nextMark = step ? step : std::numeric_limits<size_t>::max();
  size_t mark = 0;
  int width = startWidth;
  int nextCode = firstFree;
    // kAdaptive: pixels covered by the current stretch of codes, and the best stretch.
  size_t stretchStart = 0, bestStretch = 0;
  int stretchCodes = 0;
  sink.Put(clearCode, width);

  // Writes `code` for the string that ends before pixel i, and makes the entry a decoder makes
  // for it while the dictionary grows: `key` (the code and pixel i), at `slot`. Returns kGoOn,
  // or why the stream stops.
  enum { kGoOn, kGaveUp, kBehind };
  auto emit = [&](int code, size_t i, uint32_t key, size_t slot) -> int {
    sink.Put(code, width);
    if (sink.Bits() > giveUpBits) return kGaveUp;
    while (i >= nextMark) {
      const uint64_t bits = sink.Bits();
      if (options.progress) options.progress->bits.push_back(bits);
      if (ahead && mark >= options.paceFrom && mark < ahead->bits.size() &&
          bits * 1000 > ahead->bits[mark] * uint64_t(1000 + options.paceMargin))
        return kBehind;
      ++mark;
      nextMark += step;
    }
    if (nextCode >= kCodeLimit && options.reset == LzwReset::kAdaptive && ++stretchCodes == kAdaptiveWindow) {
      const size_t covered = i - stretchStart;
      stretchStart = i;
      stretchCodes = 0;
      bestStretch = std::max(bestStretch, covered);
      if (covered * kAdaptiveLoss < bestStretch * (kAdaptiveLoss - 1)) {
        sink.Put(clearCode, width);
        ++cleared;
        dict.Clear();
        width = startWidth;
        nextCode = firstFree;
        bestStretch = 0;
      }
    } else if (nextCode < kCodeLimit) {
      if (nextCode >= (1 << width) && width < kMaxWidth) ++width;
      if (!freezes && nextCode >= clearAt) {
        sink.Put(clearCode, width);
        ++cleared;
        dict.Clear();
        width = startWidth;
        nextCode = firstFree;
      } else {
        dict.Add(slot, key, nextCode);
        if (++nextCode == kCodeLimit) stretchStart = i, stretchCodes = 0;
      }
    }
    return kGoOn;
  };
  auto stop = [&](int why) {
    if (clears) *clears = cleared;
    return why == kGaveUp ? sink.Finish() : std::numeric_limits<size_t>::max();
  };

  if (count > 0 && pixels) {
    const size_t shorter = size_t(std::max(options.lookahead, 0));
    const uint8_t* alternative = options.alternative;
    // Each string's codes, one per length: a chain of entries only goes to higher codes, so
    // none is longer than the code range.
    thread_local std::unique_ptr<int[]> chains;
    if (shorter && !chains) chains = std::make_unique<int[]>(3 * (kCodeLimit + 1));
    // Goes on with the string of `length` pixels at q (codes[length - 1] its code) while the
    // dictionary holds the next pixel, or its alternative, after it.
    auto extend = [&](size_t q, size_t length, int* codes) {
      int code = codes[length - 1];
      for (size_t k = q + length; k < count; ++k) {
        size_t unused = 0;
        int next = dict.Find((uint32_t(code) << 8) | pixels[k], &unused);
        if (next < 0 && alternative && alternative[k] != pixels[k])
          next = dict.Find((uint32_t(code) << 8) | alternative[k], &unused);
        if (next < 0) break;
        codes[length++] = code = next;
      }
      return length;
    };
    int last = pixels[0];  // the code of the string being matched
    size_t p = 0;          // where it starts
    for (;;) {
      // The longest strings while the dictionary grows, or all along without lookahead.
      size_t i = p + 1;
      last = pixels[p];
      for (; i < count; ++i) {
        const uint32_t key = (uint32_t(last) << 8) | pixels[i];
        size_t slot = 0;
        const int code = dict.Find(key, &slot);
        if (code >= 0) {
          last = code;
          continue;
        }
        if (alternative && alternative[i] != pixels[i]) {
          size_t unused = 0;
          const int other = dict.Find((uint32_t(last) << 8) | alternative[i], &unused);
          if (other >= 0) {
            last = other;
            continue;
          }
        }
        if (const int why = emit(last, i, key, slot)) return stop(why);
        last = pixels[i];
        if (shorter && nextCode >= kCodeLimit) break;
      }
      p = i;
      if (i >= count) break;
      // The dictionary is full (frozen, or adaptive until its next clear): a shorter string
      // makes no entry there, so one is written when the code after it reaches further. While
      // the dictionary grows, a shorter string would make an entry it already holds (itself and
      // the next pixel), wasting a code and the longer entry: that loses more than the better
      // cut gains.
      int* here = chains.get();                 // the string at p
      int* after = here + (kCodeLimit + 1);     // the longest after it
      int* scratch = after + (kCodeLimit + 1);  // one after a shorter string
      here[0] = pixels[p];
      size_t length = extend(p, 1, here);
      bool regrows = false;
      while (p + length < count) {
        const size_t q = p + length;
        after[0] = pixels[q];
        const size_t afterLength = extend(q, 1, after);
        size_t take = length, reach = length + afterLength;
        for (size_t l = length - 1; l >= 1 && l + shorter >= length; --l) {
          scratch[0] = pixels[p + l];
          const size_t m = extend(p + l, 1, scratch);
          if (l + m > reach) reach = l + m, take = l;
        }
        const int clearedBefore = cleared;
        if (const int why = emit(here[take - 1], p + take, 0, 0)) return stop(why);
        p += take;
        if (cleared != clearedBefore) {
          regrows = true;
          break;
        }
        if (take == length) {
          std::swap(here, after);
          length = afterLength;
        } else {
          here[0] = pixels[p];
          length = extend(p, 1, here);
        }
      }
      if (!regrows) {
        last = here[length - 1];
        break;
      }
    }
    sink.Put(last, width);
    // The decoder makes an entry for the last code too; the end code must fit its width.
    if (nextCode < kCodeLimit && nextCode >= (1 << width) && width < kMaxWidth) ++width;
  }
  if (options.endCode) sink.Put(endCode, width);
  if (clears) *clears = cleared;
  return sink.Finish();
}

}  // namespace gifsa
