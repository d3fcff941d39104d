/*
 * Counts how many pixels use each palette entry, grouped by the palette the frames are shown
 * through. Frames without a local palette add up in one global usage, and a frame with a local
 * palette gets a usage of its own. AddFrame keeps the frame list, the per-frame rows and the
 * totals in step, and Unused and Duplicates then work on the collected result alone.
 */
#include "quillet/document/palette_usage.h"

#include "quillet/document/ag_doc.h"

#include <set>

namespace document {
namespace {

std::vector<platform::PALETTEENTRY> GlobalColors(const CAGDoc& doc) {
  const CGifHdr& header = *doc.GetHeader();
  std::vector<platform::PALETTEENTRY> colors(size_t(header.ColorCount()));
  header.GetColors(0, int(colors.size()), colors.data());
  return colors;
}

// A node without pixels, such as a comment, gives all zeros. The loop relies on the pixel buffer
// holding width × height bytes.
EntryCounts CountPixels(const CGifNode& node) {
  EntryCounts counts{};
  int w = 0, h = 0;
  node.GetSize(w, h);
  const uint8_t* p = node.GetPixels();
  if (!p) return counts;
  const size_t n = size_t(w) * size_t(h);
  for (size_t i = 0; i < n; ++i) ++counts[p[i]];
  return counts;
}

void AddFrame(PaletteUsage& usage, int frame, const CGifNode& node) {
  usage.frames.push_back(frame);
  usage.perFrame.push_back(CountPixels(node));
  for (size_t i = 0; i < usage.total.size(); ++i) usage.total[i] += usage.perFrame.back()[i];
}

// The node must have a local palette, as it is dereferenced unchecked; both callers test for it
// first.
PaletteUsage LocalUsage(const CGifNode& node, int frame) {
  PaletteUsage usage;
  usage.localFrame = frame;
  const PaletteBlock* local = node.GetLocalPalette();
  usage.colors.assign(local->entries, local->entries + local->count);
  AddFrame(usage, frame, node);
  return usage;
}

PaletteUsage GlobalUsage(const CAGDoc& doc) {
  PaletteUsage usage;
  usage.colors = GlobalColors(doc);
  for (int f = 0; f < doc.GetFrameCount(); ++f) {
    const CGifNode* node = doc.GetFrame(f);
    if (node && !node->GetLocalPalette()) AddFrame(usage, f, *node);
  }
  return usage;
}

}  // namespace

// Only indices below the palette's count are looked at: with 4 colours and pixels of index 0 and
// 2, the result is 1 and 3.
std::vector<int> PaletteUsage::Unused() const {
  std::vector<int> out;
  for (int i = 0; i < int(colors.size()); ++i)
    if (total[size_t(i)] == 0) out.push_back(i);
  return out;
}

std::vector<int> PaletteUsage::Duplicates() const {
  std::vector<int> out;
  std::set<uint32_t> seen;
  for (int i = 0; i < int(colors.size()); ++i) {
    const auto& e = colors[size_t(i)];
    // insert reports false for a colour already seen, so red, blue, red yields only index 2. The
    // flags byte plays no part.
    if (!seen.insert(platform::RGB(e.peRed, e.peGreen, e.peBlue)).second) out.push_back(i);
  }
  return out;
}

PaletteUsage UsageOfFramePalette(const CAGDoc& doc, int frame) {
  const CGifNode* node = doc.GetFrame(frame);
  if (node && node->GetLocalPalette()) return LocalUsage(*node, frame);
  return GlobalUsage(doc);
}

std::vector<PaletteUsage> AllPaletteUsages(const CAGDoc& doc) {
  std::vector<PaletteUsage> all{GlobalUsage(doc)};
  for (int f = 0; f < doc.GetFrameCount(); ++f) {
    const CGifNode* node = doc.GetFrame(f);
    if (node && node->GetLocalPalette()) all.push_back(LocalUsage(*node, f));
  }
  return all;
}

}  // namespace document
