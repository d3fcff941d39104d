#pragma once
// Documents made in code for the optimiser's tests, and reading back what it wrote.
#include "quillet/document/ag_doc.h"
#include "quillet/optimize/composite.h"
#include "tests/support/giflib_file.h"

#include <gif_lib.h>

#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

namespace testopt {

using platform::PALETTEENTRY;

inline std::vector<PALETTEENTRY> DistinctColors(int count, int seed = 0) {
  std::vector<PALETTEENTRY> out;
  for (int i = 0; i < count; ++i)
    out.push_back(PALETTEENTRY{uint8_t(i * 37 + seed), uint8_t(i * 11 + seed * 3), uint8_t(255 - i), 0});
  return out;
}

// A document with a screen of w × h and `colours` distinct global colours.
inline std::unique_ptr<CAGDoc> MakeDoc(int w, int h, int colors, int background = 0) {
  auto doc = std::make_unique<CAGDoc>();
  const auto entries = DistinctColors(colors);
  doc->AddHeader(w, h, colors, background, entries.data());
  return doc;
}

inline void AddFrame(CAGDoc& doc, int w, int h, std::vector<uint8_t> pixels, int transparent = -1, int disposal = 1,
                     int delay = 10, int left = 0, int top = 0) {
  doc.AddImage({.width = w,
                .height = h,
                .pixels = std::move(pixels),
                .left = left,
                .top = top,
                .transparent = transparent,
                .delay = delay,
                .disposal = disposal});
}

using testsupport::GifPtr;
using testsupport::ReadBack;

// Extension blocks of one kind, anywhere in the file, as byte strings.
inline std::vector<std::string> Extensions(const GifFileType* gif, int function) {
  std::vector<std::string> out;
  auto collect = [&](const ExtensionBlock* blocks, int count) {
    for (int i = 0; i < count; ++i) {
      if (blocks[i].Function != function) continue;
      std::string data(reinterpret_cast<const char*>(blocks[i].Bytes), size_t(blocks[i].ByteCount));
      // Continuation blocks of the same extension follow with function 0.
      for (int j = i + 1; j < count && blocks[j].Function == CONTINUE_EXT_FUNC_CODE; ++j)
        data.append(reinterpret_cast<const char*>(blocks[j].Bytes), size_t(blocks[j].ByteCount));
      out.push_back(data);
    }
  };
  for (int i = 0; i < gif->ImageCount; ++i)
    collect(gif->SavedImages[i].ExtensionBlocks, gif->SavedImages[i].ExtensionBlockCount);
  collect(gif->ExtensionBlocks, gif->ExtensionBlockCount);
  return out;
}

// What a viewer shows of a document, composited like a browser.
inline std::vector<optimize::ShownImage> ShownDocument(const CAGDoc& doc) {
  return optimize::MergeTimeline(optimize::CompositeFrames(optimize::CompositeInputFromDocument(doc)));
}

inline std::vector<optimize::ShownImage> ShownFile(const QString& path) {
  const auto in = optimize::LoadCompositeInput(path);
  if (!in) return {};
  return optimize::MergeTimeline(optimize::CompositeFrames(*in));
}

}  // namespace testopt
