#pragma once
// The editor's ways into the optimiser: the wizard, the stored presets, and the run with
// its progress and result dialogs that both start.
#include "quillet/optimize/optimization_presets.h"
#include "quillet/optimize_run/optimization_run.h"

class CAGDoc;
class QWidget;

namespace optimize {

// One run: progress, result, save or another try; the temporary file removed afterwards.
RunOutcome RunOptimizationDialogs(QWidget* owner, CAGDoc& doc, const OptimizationPresets& presets,
                                  bool offerAnotherTry);
// The wizard, then the run with the choices made. Nothing for a document without frames.
// `afterSave`: started by a save, so the result offers no other try.
void RunOptimizationWizard(QWidget* owner, CAGDoc& doc, bool afterSave);
// The run with the stored presets, no other try offered. Nothing without frames.
void RunOptimizeWithPresets(QWidget* owner, CAGDoc& doc);

}  // namespace optimize
