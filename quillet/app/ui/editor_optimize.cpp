/*
 * Runs the optimizer on a document, either directly for a command id or through a callback handed
 * to `saves`.
 */
#include "quillet/app/ui/editor_optimize.h"

#include "quillet/app/editor/editor_saves.h"
#include "quillet/optimize_run/ui/optimize_entry.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

void OptimizeDocument(QWidget* owner, CAGDoc& doc, int command) {
  // Any id other than the presets one opens the wizard, so a new command needs its own branch
  // here.
  if (command == ID_OPTIMIZE_WITH_PRESETS) optimize::RunOptimizeWithPresets(owner, doc);
  else optimize::RunOptimizationWizard(owner, doc, /*afterSave=*/false);
}

void InstallOptimizeAfterSave(editor::CEditorSaves& saves, QWidget* owner) {
  saves.SetOptimizeAfterSave([owner](CAGDoc& doc, const QString&, editor::OptimizerEntry entry) {
    if (entry == editor::OptimizerEntry::Presets) optimize::RunOptimizeWithPresets(owner, doc);
    else optimize::RunOptimizationWizard(owner, doc, /*afterSave=*/true);
  });
}
