#pragma once
// Everything one optimisation run works on; made by OptimizeToFile and dropped at its end.
#include "quillet/document/save_options.h"
#include "quillet/optimize/frame_record.h"
#include "quillet/optimize/optimization_presets.h"
#include "quillet/optimize/optimizer_options.h"
#include "quillet/optimize/optimizer_run.h"

#include <array>
#include <vector>

class CAGDoc;
class CGifNode;

namespace optimize {

using Palette256 = std::array<PALETTEENTRY, 256>;

struct COptimizerContext {
  COptimizerContext(const CAGDoc& d, const OptimizationPresets& p, const document::PersonalCommentOption& c,
                    const OptimizerOptions& o)
      : doc(d), presets(p), personal(c), options(o) {}

  const CAGDoc& doc;
  OptimizationPresets presets;
  document::PersonalCommentOption personal;  // the editor's comment, written as a document save writes it
  OptimizerOptions options;
  COptimizerRun run;

  std::vector<const CGifNode*> nodes;  // the frames, in order
  std::vector<FrameRecord> frames;     // one per frame
  FinalPalette finalPalette;
  Palette256 source{};  // the document's global palette, black past its count
  int sourceCount = 0;
  int maxWidth = 0, maxHeight = 0;  // of all frames
  int localFrames = 0;              // frames with a local palette
};

// The palette stages; false on failure or abort (recorded).
bool BuildGlobalOptimizedPalette(COptimizerContext& ctx);
bool AnalyzeColors(COptimizerContext& ctx);
bool CopyFramesUnchanged(COptimizerContext& ctx);

// The colours of a frame in the document: its local palette, else the global one.
const PALETTEENTRY* DocumentColors(const COptimizerContext& ctx, const CGifNode& node);

}  // namespace optimize
