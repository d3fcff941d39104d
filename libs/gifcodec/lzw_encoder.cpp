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
  sink.Put(clearCode, width);
  if (count > 0 && pixels) {
    int nextCode = firstFree;
    int prefix = pixels[0];
    // kAdaptive: pixels covered by the current stretch of codes, and the best stretch.
    size_t stretchStart = 0, bestStretch = 0;
    int stretchCodes = 0;
    for (size_t i = 1; i < count; ++i) {
      const uint32_t key = (uint32_t(prefix) << 8) | pixels[i];
      size_t slot = 0;
      const int code = dict.Find(key, &slot);
      if (code >= 0) {
        prefix = code;
        continue;
      }
      if (options.alternative && options.alternative[i] != pixels[i]) {
        size_t unused = 0;
        const int other = dict.Find((uint32_t(prefix) << 8) | options.alternative[i], &unused);
        if (other >= 0) {
          prefix = other;
          continue;
        }
      }
      sink.Put(prefix, width);
      if (sink.Bits() > giveUpBits) {
        if (clears) *clears = cleared;
        return sink.Finish();
      }
      while (i >= nextMark) {
        const uint64_t bits = sink.Bits();
        if (options.progress) options.progress->bits.push_back(bits);
        if (ahead && mark >= options.paceFrom && mark < ahead->bits.size() &&
            bits * 1000 > ahead->bits[mark] * uint64_t(1000 + options.paceMargin)) {
          if (clears) *clears = cleared;
          return std::numeric_limits<size_t>::max();
        }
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
        const bool freezes = options.reset == LzwReset::kFrozen || options.reset == LzwReset::kAdaptive;
        if (!freezes && nextCode >= clearAt) {
          sink.Put(clearCode, width);
          ++cleared;
          dict.Clear();
          width = startWidth;
          nextCode = firstFree;
        } else {
          dict.Add(slot, key, nextCode++);
          if (nextCode == kCodeLimit) stretchStart = i, stretchCodes = 0;
        }
      }
      prefix = pixels[i];
    }
    sink.Put(prefix, width);
    // The decoder makes an entry for the last code too; the end code must fit its width.
    if (nextCode < kCodeLimit && nextCode >= (1 << width) && width < kMaxWidth) ++width;
  }
  if (options.endCode) sink.Put(endCode, width);
  if (clears) *clears = cleared;
  return sink.Finish();
}

}  // namespace gifsa
