#include "quillet/optimize/frame_tables.h"

#include "quillet/document/gif_extensions.h"
#include "quillet/optimize/frame_encoding.h"
#include "quillet/optimize/progress_slot.h"

#include <array>
#include <cstdint>

namespace optimize {

namespace {

uint32_t Rgb(const PALETTEENTRY& e) { return uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue; }

size_t TableBytes(int count) { return 3 * size_t(gifext::RoundTableSize(count)); }

// One way to write a frame: its indices into `palette` (local) or the global table.
struct TableChoice {
  bool local = false;
  int count = 0;  // local entries
  std::array<PALETTEENTRY, 256> palette{};
  std::array<uint8_t, 256> map{};  // the frame's index -> the index written
  int transparent = -1;            // written transparent index, -1: no pixel is transparent
};

// The frame's own colours, one entry each, the transparent entry last.
TableChoice Trimmed(const FrameRecord& f, const FinalPalette& global, const std::array<bool, 256>& used,
                    int transparent) {
  TableChoice c;
  c.local = true;
  std::array<uint32_t, 256> colors{};
  for (int i = 0; i < 256; ++i) {
    if (!used[size_t(i)] || i == transparent) continue;
    const PALETTEENTRY& e = FrameColor(f, global, i);
    int at = 0;
    while (at < c.count && colors[size_t(at)] != Rgb(e)) ++at;
    if (at == c.count) {
      colors[size_t(c.count)] = Rgb(e);
      c.palette[size_t(c.count++)] = PALETTEENTRY{e.peRed, e.peGreen, e.peBlue, 0};
    }
    c.map[size_t(i)] = uint8_t(at);
  }
  if (transparent >= 0) {
    c.transparent = c.count;
    c.map[size_t(transparent)] = uint8_t(c.count);
    c.palette[size_t(c.count++)] = FrameColor(f, global, transparent);
  }
  return c;
}

// The global table's indices for a frame with a local table; false when a colour is not
// there, or no entry is left over for transparency.
bool IntoGlobal(const FrameRecord& f, const FinalPalette& global, const std::array<bool, 256>& used, int transparent,
                TableChoice* c) {
  std::array<bool, 256> taken{};
  for (int i = 0; i < 256; ++i) {
    if (!used[size_t(i)] || i == transparent) continue;
    const uint32_t color = Rgb(f.palette[size_t(i)]);
    int at = 0;
    while (at < global.count && Rgb(global.entries[size_t(at)]) != color) ++at;
    if (at == global.count) return false;
    c->map[size_t(i)] = uint8_t(at);
    taken[size_t(at)] = true;
  }
  if (transparent >= 0) {
    int free = 0;
    while (free < gifext::RoundTableSize(global.count) && taken[size_t(free)]) ++free;
    if (free >= gifext::RoundTableSize(global.count)) return false;
    c->transparent = free;
    c->map[size_t(transparent)] = uint8_t(free);
  }
  return true;
}

class CTableChooser {
 public:
  CTableChooser(const FinalPalette& global, const OptimizerOptions& options)
      : m_global(global), m_rule{options.compatible, true, LookaheadFor(options.effort)} {}

  void Choose(FrameRecord& f) {
    std::array<bool, 256> used{};
    for (uint8_t p : f.pixels) used[p] = true;
    const int transparent =
        f.transparencyFlag && f.transparentIndex >= 0 && used[size_t(f.transparentIndex)] ? f.transparentIndex : -1;
    if (!f.hasEncoded) {  // as the writer would make it
      EncodeImage({.pixels = f.pixels.data(), .width = f.width, .height = f.height, .interlaced = f.interlaced != 0},
                  m_rule, &f.encoded);
      f.hasEncoded = true;
    }
    const size_t tableNow = f.localTableFlag ? TableBytes(f.localCount) : 0;
    m_best = tableNow + gifcodec::LzwFileBytes(f.encoded.data.size());
    m_winner = nullptr;

    // Both ways are made from the frame as it is; the smaller one replaces it at the end.
    const TableChoice trimmed = Trimmed(f, m_global, used, transparent);
    if (gifcodec::MinCodeSizeFor(trimmed.count - 1) < f.encoded.minCodeSize || TableBytes(trimmed.count) < tableNow)
      Try(f, trimmed);
    TableChoice global;
    if (f.localTableFlag && IntoGlobal(f, m_global, used, transparent, &global)) Try(f, global);
    if (!m_winner) return;
    const TableChoice& c = *m_winner;
    f.pixels.swap(m_winnerPixels);
    f.encoded = std::move(m_winnerImage);
    f.localTableFlag = c.local ? 1 : 0;
    f.localCount = c.local ? c.count : m_global.count;
    if (c.local) f.palette = c.palette;
    f.transparencyFlag = c.transparent >= 0 ? 1 : 0;
    f.transparentIndex = c.transparent;
  }

 private:
  // Makes the frame `c`'s way; it becomes the winner when it takes fewer bytes than the best.
  void Try(const FrameRecord& f, const TableChoice& c) {
    const size_t table = c.local ? TableBytes(c.count) : 0;
    if (table >= m_best) return;
    m_pixels.resize(f.pixels.size());
    for (size_t i = 0; i < f.pixels.size(); ++i) m_pixels[i] = c.map[f.pixels[i]];
    EncodedImage image;
    const FrameIndices mapped{
        .pixels = m_pixels.data(), .width = f.width, .height = f.height, .interlaced = f.interlaced != 0};
    const size_t data = EncodeImageWithin(mapped, m_rule, m_best - table - 1, &image);
    if (data == SIZE_MAX || table + data >= m_best) return;
    m_best = table + data;
    m_winner = &c;
    m_winnerPixels.swap(m_pixels);
    m_winnerImage = std::move(image);
  }

  const FinalPalette& m_global;
  EncodeRule m_rule;
  size_t m_best = 0;                      // bytes of the smallest way so far
  const TableChoice* m_winner = nullptr;  // null: the frame as it is
  std::vector<uint8_t> m_pixels, m_winnerPixels;
  EncodedImage m_winnerImage;
};

}  // namespace

bool ChooseFrameTables(std::vector<FrameRecord>& frames, const FinalPalette& global, const OptimizerOptions& options) {
  CTableChooser chooser(global, options);
  for (FrameRecord& f : frames) {
    if (StepOrAbort()) return false;
    if (f.dropped || !f.HasPixels()) continue;
    if (!f.Hold()) continue;  // kept as it is; the writer, which needs the pixels too, says so
    const uint8_t* before = f.pixels.data();
    chooser.Choose(f);
    // A frame that changed took the winner's buffer; one that did not is packed as it was.
    // A frame that cannot be packed again stays as it is, unpacked.
    if (f.pixels.data() == before) f.Release();
    else f.Store();
  }
  return true;
}

}  // namespace optimize
