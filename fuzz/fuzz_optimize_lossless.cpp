// Differential libFuzzer entry for the optimiser: the bytes describe a small animation
// (screen, palette size, up to six frames with offsets, transparency, disposal, delay and
// pixels, or a frame two before repeated with a few pixels changed), which is built as a
// document, optimised with one of the lossless presets under the editor's rules or
// quillet-cli's, read back and composited. A viewer must see exactly what it saw before:
// same images, same timing. Any difference, or a failed run on a valid document, aborts.
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/optimize/composite.h"
#include "quillet/optimize/optimizer.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Bytes {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t Next() { return size ? data[at++ % size] : 0; }
};

const optimize::OptimizationPresets kLossless[] = {
    {0, 64, 0, 1, 1, 0},  // colour analysis and redundant pixels
    {0, 64, 0, 0, 1, 0},  // redundant pixels
    {0, 64, 0, 1, 0, 0},  // colour analysis
    {0, 64, 0, 0, 0, 1},  // plain copy
};

QTemporaryDir* g_dir = nullptr;

std::vector<optimize::ShownImage> Shown(const optimize::CompositeInput& in) {
  return optimize::MergeTimeline(optimize::CompositeFrames(in));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  base::ResetSettingsToDefaults();
  g_dir = new QTemporaryDir(QStringLiteral("/dev/shm/fuzz-optimise-XXXXXX"));
  if (!g_dir->isValid()) g_dir = new QTemporaryDir();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  Bytes in{data, size};
  const int width = 1 + in.Next() % 16, height = 1 + in.Next() % 16;
  const int colors = 2 << (in.Next() % 8);
  const int frames = 1 + in.Next() % 6;
  // Which preset, whose rules (the editor's, or quillet-cli's at each effort, with and
  // without compatible streams), and whether the sizes are eight times larger: frames big
  // enough to fill the LZW dictionary reach its reset rules and its lookahead.
  const uint8_t pick = in.Next();
  const optimize::OptimizationPresets& presets = kLossless[pick % 4];
  const int rules = (pick >> 2) % 7;
  optimize::OptimizerOptions options =
      rules == 0 ? optimize::OptimizerOptions{} : optimize::OptimizerOptions::Smallest();
  if (rules != 0) {
    options.effort = 1 + (rules - 1) % 3;
    options.compatible = rules > 3;
  }
  const int scale = (pick & 0x80) ? 8 : 1;
  std::vector<platform::PALETTEENTRY> entries;
  for (int i = 0; i < colors; ++i) entries.push_back({in.Next(), in.Next(), in.Next(), 0});
  CAGDoc doc;
  if (!doc.AddHeader(width * scale, height * scale, colors, in.Next() % colors, entries.data())) return 0;
  // A frame may repeat the one two before it (or the one before) with a few pixels changed:
  // the sprites and blinking parts whose frames a restore to previous or a clearing saves.
  struct Made {
    int w, h, left, top;
    std::vector<uint8_t> pixels;
  };
  std::vector<Made> made;
  for (int f = 0; f < frames; ++f) {
    const uint8_t flags = in.Next();
    const int transparent = (flags & 1) ? in.Next() % colors : -1;
    const int disposal = (flags >> 1) & 3;
    const int delay = in.Next();
    Made m;
    if ((flags & 8) && f > 0) {
      m = made[size_t(f >= 2 ? f - 2 : f - 1)];
      const size_t from = in.Next() % m.pixels.size(), count = 1 + in.Next() % 8 * scale;
      for (size_t i = from; i < std::min(m.pixels.size(), from + count); ++i) m.pixels[i] = uint8_t(in.Next() % colors);
    } else {
      m.w = (1 + in.Next() % 16) * scale;
      m.h = (1 + in.Next() % 16) * scale;
      m.left = in.Next() % 18 * scale;
      m.top = in.Next() % 18 * scale;
      m.pixels.resize(size_t(m.w) * m.h);
      for (uint8_t& p : m.pixels) p = uint8_t(in.Next() % colors);
    }
    made.push_back(m);
    if (!doc.AddImage({.width = m.w,
                       .height = m.h,
                       .pixels = std::move(m.pixels),
                       .left = m.left,
                       .top = m.top,
                       .transparent = transparent,
                       .delay = delay,
                       .disposal = disposal}))
      return 0;
  }
  const auto before = Shown(optimize::CompositeInputFromDocument(doc));
  const QString out = g_dir->filePath(QStringLiteral("out.gif"));
  if (!optimize::OptimizeToFile(doc, presets, out, document::PersonalCommentFrom(base::Settings()), options)) {
    std::fprintf(stderr, "optimiser failed on a valid document\n");
    std::abort();
  }
  const text::Expected<optimize::CompositeInput, QString> written = optimize::LoadCompositeInput(out);
  if (!written) {
    std::fprintf(stderr, "optimised file unreadable: %s\n", qPrintable(written.error()));
    std::abort();
  }
  const auto after = Shown(*written);
  if (before.size() != after.size()) {
    std::fprintf(stderr, "%zu images shown before, %zu after\n", before.size(), after.size());
    std::abort();
  }
  for (size_t i = 0; i < before.size(); ++i) {
    if (before[i].delay != after[i].delay || before[i].pixels != after[i].pixels) {
      std::fprintf(stderr, "image %zu differs\n", i);
      std::abort();
    }
  }
  return 0;
}
