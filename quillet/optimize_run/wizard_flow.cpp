/*
 * Makes the wizard's decisions as plain functions of a page number, a presets record or a
 * document, and keeps no state between calls. NextPageOf and SummaryLines both branch on
 * globalPalette being exactly 1, so the colours page reached and the settings summarised agree.
 * ClampColorRange lifts a limit below 2 to 2, which matters for a document whose ColorLimit is 0
 * or 1.
 */
#include "quillet/optimize_run/wizard_flow.h"

#include "libs/common/format_text.h"
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"
#include "quillet/resources/quillet_ids.h"

#include <algorithm>

using namespace quillet;

namespace optimize {

WizardButtons ButtonsOf(int page, bool withPresets) {
  switch (page) {
    case IDD_OW_SPAL: return withPresets ? WizardButtons{false, false, true} : WizardButtons{false, true, false};
    case IDD_OW_CLRS:
    case IDD_OW_CLRS2:
    case IDD_OW_OPTION: return {true, true, false};
    case IDD_OW_DONE: return {true, false, true};
    default: return {};
  }
}

int NextPageOf(int page, const OptimizationPresets& presets) {
  switch (page) {
    case IDD_OW_SPAL: return presets.globalPalette == 1 ? IDD_OW_CLRS : IDD_OW_CLRS2;
    case IDD_OW_CLRS:
    case IDD_OW_CLRS2: return IDD_OW_OPTION;
    case IDD_OW_OPTION: return IDD_OW_DONE;
    default: return -1;
  }
}

int ColorLimit(const CAGDoc& doc) {
  // The block's own count, not the header's colour count: that is what the palette holds.
  const document::PaletteBlock* global = doc.GetHeader() ? doc.GetHeader()->GetPalette() : nullptr;
  int limit = global ? global->count : 0;
  // Only counts are added, so a colour present in several palettes counts several times. The loop
  // stops once 256 is reached: a global block of 128 with locals of 100 and 64 runs 228, 292, and
  // the final min gives 256.
  for (int n = 0; n < doc.GetFrameCount() && limit < 256; ++n) {
    if (const document::PaletteBlock* local = doc.GetFrame(n)->GetLocalPalette()) limit += local->count;
  }
  return std::min(limit, 256);
}

ColorRange ClampColorRange(int colors, int limit) {
  ColorRange r{std::clamp(colors, 2, 256), std::clamp(limit, 2, 256)};
  // Capping after both clamps keeps the result within 2..256: colours 64 with limit 1 become 2 and
  // 2.
  r.colors = std::min(r.colors, r.limit);
  return r;
}

int ParseColorCount(const QString& text, int limit) {
  const QString t = text.trimmed();
  // The digit test turns away signs and inner blanks before the conversion; `ok` then catches a
  // number too large for uint.
  if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); })) return -1;
  bool ok = false;
  const uint n = t.toUInt(&ok);
  return ok && n >= 2 && n <= uint(limit) ? int(n) : -1;
}

QStringList SummaryLines(const OptimizationPresets& p) {
  const QString separator = QStringLiteral(" ");
  auto value = [](int32_t flag) { return QStringLiteral("   ") + base::LoadMessageText(flag ? IDS_YES : IDS_NO); };
  QStringList lines{base::LoadMessageText(IDS_WIZARD_GLOBAL_PALETTE), value(p.globalPalette), separator};
  if (p.globalPalette == 1) {
    lines << base::LoadMessageText(IDS_WIZARD_COLOR_COUNT) << QStringLiteral("   %1").arg(p.colors) << separator
          << base::LoadMessageText(IDS_WIZARD_DITHER) << value(p.dither);
  } else {
    lines << base::LoadMessageText(IDS_WIZARD_ANALYZE_COLORS) << value(p.analyzeColors);
  }
  lines << separator << base::LoadMessageText(IDS_WIZARD_REDUNDANT_PIXELS) << value(p.removeRedundant) << separator
        << base::LoadMessageText(IDS_WIZARD_KEEP_COMMENTS) << value(p.keepComments) << separator;
  return lines;
}

bool NothingToOptimize(const OptimizationPresets& p) {
  return p.globalPalette == 0 && p.analyzeColors == 0 && p.removeRedundant == 0 && p.keepComments == 1;
}

}  // namespace optimize
