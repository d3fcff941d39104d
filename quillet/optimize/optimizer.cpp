#include "quillet/optimize/optimizer.h"

#include "libs/files/temp_files.h"
#include "libs/platform/wait_cursor.h"
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"
#include "quillet/optimize/frame_tables.h"
#include "quillet/optimize/global_order.h"
#include "quillet/optimize/optimized_writer.h"
#include "quillet/optimize/optimizer_context.h"
#include "quillet/optimize/progress_slot.h"
#include "quillet/optimize/redundant_pixels.h"
#include "quillet/resources/quillet_ids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>
#include <algorithm>
#include <unordered_set>

using namespace quillet;

namespace optimize {

namespace {

bool BuildFrameRecords(COptimizerContext& ctx) {
  const int count = ctx.doc.GetFrameCount();
  const int globalCount = ctx.doc.GetHeader()->ColorCount();
  ctx.frames.resize(size_t(count));
  for (int n = 0; n < count && !ctx.packed; ++n) ctx.packed = ctx.doc.GetFrame(n)->IsPacked();
  for (int n = 0; n < count; ++n) {
    const CGifNode* node = ctx.doc.GetFrame(n);
    ctx.nodes.push_back(node);
    FrameRecord& f = ctx.frames[size_t(n)];
    node->GetOffset(f.left, f.top);
    node->GetSize(f.width, f.height);
    f.interlaced = node->IsInterlaced() ? 1 : 0;
    f.transparencyFlag = node->GetTransparentIndex() != -1 ? 1 : 0;
    f.userInput = node->GetUserInput() ? 1 : 0;
    f.disposal = node->GetDisposal();
    f.delay = node->GetDelay();
    f.transparentIndex = node->GetTransparentIndex();
    const document::PaletteBlock* local = node->GetLocalPalette();
    f.localTableFlag = local ? 1 : 0;
    f.localCount = local ? local->count : globalCount;
    f.packs = ctx.packed;
    if (!f.packs && !MakeRecordPixels(ctx, f)) return false;
    ctx.maxWidth = std::max(ctx.maxWidth, f.width);
    ctx.maxHeight = std::max(ctx.maxHeight, f.height);
    if (local) ++ctx.localFrames;
  }
  return true;
}

void TakeSourcePalette(COptimizerContext& ctx) {
  const CGifHdr& hdr = *ctx.doc.GetHeader();
  ctx.sourceCount = hdr.GetColors(0, hdr.ColorCount(), ctx.source.data());
  ctx.finalPalette = FinalPalette{};
  // The editor's rule puts the background colour first even when no pixel uses it; the
  // compact form lets only used colours in (viewers clear to transparent, not to it).
  if (ctx.options.compactPalette) return;
  ctx.finalPalette.count = 1;
  ctx.finalPalette.entries[0] = ctx.source[size_t(hdr.Background())];
}

// Whether the opaque colours of all frames together number no more than the global palette
// the quantiser would make holds: it would then reproduce every pixel as it is, and the
// lossless stages (unused colours dropped, palettes merged, each frame's table by real size)
// write the same pictures in fewer bytes, without quantising.
bool ColorsFitGlobalPalette(const COptimizerContext& ctx) {
  const bool single = ctx.nodes.size() == 1 && ctx.nodes[0]->GetTransparentIndex() == -1;
  const size_t room = size_t(single ? ctx.presets.colors : ctx.presets.colors - 1);
  std::unordered_set<uint32_t> colors;
  for (const CGifNode* node : ctx.nodes) {
    uint8_t marks[256];
    node->MarkUsedIndices(marks);
    const PALETTEENTRY* entries = DocumentColors(ctx, *node);
    for (int i = 0; i < 256; ++i) {
      if (marks[i] != 1) continue;  // unused, or the transparent index
      const PALETTEENTRY& e = entries[i];
      colors.insert(uint32_t(e.peRed) << 16 | uint32_t(e.peGreen) << 8 | e.peBlue);
      if (colors.size() > room) return false;
    }
  }
  return true;
}

bool PaletteStage(COptimizerContext& ctx) {
  bool ok;
  const bool quantise = ctx.presets.globalPalette == 1 &&
                        !(ctx.options.sizeDriven && ctx.options.compactPalette && ColorsFitGlobalPalette(ctx));
  if (quantise) {
    BeginStage(IDS_STAGE_GLOBAL_PALETTE, 80);
    ok = BuildGlobalOptimizedPalette(ctx);
  } else if (ctx.presets.analyzeColors == 1 || ctx.presets.globalPalette == 1) {
    BeginStage(IDS_STAGE_REMOVING_UNUSED_COLORS, 80);
    ok = AnalyzeColors(ctx);
  } else {
    BeginStage(IDS_STAGE_ANALYZING, 40);
    ok = CopyFramesUnchanged(ctx);
  }
  if (ok) CompleteStage();
  return ok;
}

bool RedundantStage(COptimizerContext& ctx) {
  if (ctx.presets.removeRedundant == 1 && ctx.frames.size() >= 2) {
    BeginStage(IDS_STAGE_REMOVING_REDUNDANT_PIXELS, 80);
    std::vector<uint8_t> needed;
    if (!ctx.run.Allocate(needed, size_t(ctx.maxWidth) * size_t(ctx.maxHeight), errloc::kLocOptimizer2)) return false;
    if (!RemoveRedundantPixels(ctx.frames, ctx.finalPalette, needed, ctx.run, ctx.options)) return false;
    CompleteStage();
  }
  BeginStage(IDS_STAGE_COLLECTING_FINAL, 40);
  return true;
}

}  // namespace

const PALETTEENTRY* DocumentColors(const COptimizerContext& ctx, const CGifNode& node) {
  const document::PaletteBlock* local = node.GetLocalPalette();
  return local ? local->entries : ctx.source.data();
}

const uint8_t* DocumentPixels(COptimizerContext& ctx, size_t n) {
  const CGifNode& node = *ctx.nodes[n];
  static const uint8_t kNone = 0;  // a frame without pixels is read as zero bytes, not as a failure
  if (!node.IsPacked()) return node.GetPixels() ? node.GetPixels() : &kNone;
  if (!node.CopyPixelsTo(ctx.sourcePixels)) {
    ctx.run.RecordNoMemory(errloc::kLocOptimizer1);
    return nullptr;
  }
  return ctx.sourcePixels.data();
}

bool MakeRecordPixels(COptimizerContext& ctx, FrameRecord& f) {
  const size_t size = size_t(f.width) * size_t(f.height);
  return f.pixels.size() == size || ctx.run.Allocate(f.pixels, size, errloc::kLocOptimizer1);
}

bool CopyFramesUnchanged(COptimizerContext& ctx) {
  ctx.finalPalette.count = ctx.sourceCount;
  ctx.finalPalette.entries = ctx.source;
  for (size_t n = 0; n < ctx.nodes.size(); ++n) {
    if (StepOrAbort()) return false;
    const CGifNode& node = *ctx.nodes[n];
    FrameRecord& f = ctx.frames[n];
    const uint8_t* px = DocumentPixels(ctx, n);
    if (!px) return false;
    const size_t size = size_t(f.width) * size_t(f.height);
    // Files may use indices (often the transparent one) past their colour table; the
    // written table grows to hold them, with black entries, so every pixel stays writable.
    const int used = size == 0 ? 0 : *std::max_element(px, px + size) + 1;
    // A packed record shares the document's packed bytes: they are the same pixels.
    if (f.packs && node.IsPacked()) f.packed = *node.GetPackedPixels();
    else if (!MakeRecordPixels(ctx, f)) return false;
    else std::copy_n(px, size, f.pixels.begin());
    if (const document::PaletteBlock* local = node.GetLocalPalette()) {
      std::copy_n(local->entries, 256, f.palette.begin());
      f.localCount = std::max(f.localCount, used);
    } else {
      ctx.finalPalette.count = std::max(ctx.finalPalette.count, used);
    }
    if (!f.Store()) {
      ctx.run.RecordNoMemory(errloc::kLocOptimizer1);
      return false;
    }
  }
  return true;
}

namespace {

bool Optimize(const CAGDoc& doc, const OptimizationPresets& presets, const QString& path,
              const document::PersonalCommentOption& personal, const OptimizerOptions& options, QByteArray* memory) {
  platform::CWaitCursor wait;  // for the whole run; nothing shows without a window
  COptimizerContext ctx(doc, presets, personal, options);
  BeginStage(IDS_STAGE_ANALYZING, 40);
  if (StepOrAbort()) return false;
  if (!doc.GetHeader() || doc.GetFrameCount() == 0) {
    ctx.run.RecordError(IDS_NO_FRAME_TO_OPTIMIZE, errloc::kLocOptimizer1);
    return false;
  }
  ctx.presets.colors = std::clamp(ctx.presets.colors, 2, 256);  // stored presets may hold anything
  if (!BuildFrameRecords(ctx)) return false;
  TakeSourcePalette(ctx);
  CompleteStage();
  if (!PaletteStage(ctx)) return false;
  ctx.sourcePixels = std::vector<uint8_t>();  // the document's frames are read no more
  if (!RedundantStage(ctx)) return false;
  // Cropped frames often use a few of their table's colours: the global table is ordered by
  // use (a small frame then finds its colours at low indices), then each frame takes the
  // table that writes it smallest. The editor's rules keep the tables the stages made.
  if (ctx.options.sizeDriven && ctx.options.ownEncoder && ctx.options.compactPalette) {
    if (!OrderGlobalByUse(ctx.frames, ctx.finalPalette, ctx.options)) {
      ctx.run.RecordNoMemory(errloc::kLocOptimizer2);
      return false;
    }
    if (!ChooseFrameTables(ctx.frames, ctx.finalPalette, ctx.options)) return false;
  }
  if (!WriteOptimizedGif(ctx, path, memory)) return false;
  if (memory) memory->squeeze();  // it grew by doubling; its callers keep it a while
  CompleteStage();
  return true;
}

}  // namespace

bool OptimizeToFile(const CAGDoc& doc, const OptimizationPresets& presets, const QString& path,
                    const document::PersonalCommentOption& personal, const OptimizerOptions& options) {
  return Optimize(doc, presets, path, personal, options, nullptr);
}

bool OptimizeToMemory(const CAGDoc& doc, const OptimizationPresets& presets,
                      const document::PersonalCommentOption& personal, QByteArray& out,
                      const OptimizerOptions& options) {
  return Optimize(doc, presets, QString(), personal, options, &out);
}

uint32_t MeasureDocumentSize(CAGDoc& doc, bool deleteAfter, const document::DocSaveOptions& options) {
  if (!doc.IsModified() && !doc.GetPathName().isEmpty()) {
    QFileInfo info(doc.GetPathName());
    return info.exists() ? uint32_t(uint64_t(info.size()) & 0xFFFFFFFFu) : 0;
  }
  const QString folder = platform::GetTempPath();
  if (folder.isEmpty()) return 0;
  // The measuring file keeps its name, but in a folder of its own made for this call: a
  // fixed name in the shared temporary folder could be a planted link to another file.
  QTemporaryDir privateFolder(folder + QStringLiteral("fdo-XXXXXX"));
  if (!privateFolder.isValid()) return 0;
  privateFolder.setAutoRemove(deleteAfter);
  // Held while it is used: an editor starting meanwhile must not take it for the left-over
  // of a run that was killed (those it removes).
  const int hold = files::HoldTempFolder(privateFolder.path());
  const QString target = privateFolder.filePath(QStringLiteral("~fdopti.89a"));
  const bool wasModified = doc.IsModified();
  const bool wasQuiet = doc.IsQuietSave();
  doc.SetQuietSave(true);
  const bool saved = doc.OnSaveDocument(target, options).ok;
  doc.SetQuietSave(wasQuiet);
  uint32_t size = 0;
  if (saved) size = uint32_t(uint64_t(QFileInfo(target).size()) & 0xFFFFFFFFu);
  if (wasModified) doc.SetModifiedFlag(true);
  if (deleteAfter) QFile::remove(target);
  if (hold >= 0) ::close(hold);
  return size;
}

}  // namespace optimize
