#pragma once
// The Optimization Wizard without its widgets: which page follows which, the buttons each
// page offers, the colour limit of a document, the colours page's number check, the
// summary and the nothing-to-optimise rule.
#include "quillet/optimize/optimization_presets.h"

#include <QString>
#include <QStringList>

class CAGDoc;

namespace optimize {

struct WizardButtons {
  bool back = false, next = false, finish = false;
  bool operator==(const WizardButtons&) const = default;
};

// The buttons of a page (a quillet::IDD_OW_ number); on the first page `withPresets` is the
// "Optimize with presets" box: checked offers Finish alone, else Next alone.
WizardButtons ButtonsOf(int page, bool withPresets);
// The page Next leads to; -1 for none.
int NextPageOf(int page, const OptimizationPresets& presets);

// The largest sensible palette for `doc`: the global palette block's entries plus every
// frame's local palette entries, at most 256.
int ColorLimit(const CAGDoc& doc);

// The colours page's start: colours and the limit each clamped to 2..256, colours no more
// than the limit.
struct ColorRange {
  int colors = 64;
  int limit = 256;
};
ColorRange ClampColorRange(int colors, int limit);
// The typed number of colours: an unsigned decimal number 2..limit; -1 for anything else.
int ParseColorCount(const QString& text, int limit);

// The summary list of the last page, line by line.
QStringList SummaryLines(const OptimizationPresets& presets);
// No palette work, no redundant pixels and the comments kept: nothing would change.
bool NothingToOptimize(const OptimizationPresets& presets);

}  // namespace optimize
