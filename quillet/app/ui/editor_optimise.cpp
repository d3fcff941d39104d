/*
 * Runs the optimiser on a document, either at once for a command or from a callback that `saves`
 * keeps for later.
 */
#include "quillet/app/ui/editor_optimise.h"

#include "quillet/app/editor/editor_saves.h"
#include "quillet/optimise/ui/optimise_entry.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

void OptimiseDocument(QWidget* owner, CAGDoc& doc, int command) {
  if (command == ID_OPTIMIZE_WITH_PRESETS) optimise::RunOptimizeWithPresets(owner, doc);
  else optimise::RunOptimizationWizard(owner, doc, /*afterSave=*/false);
}

void InstallOptimiseAfterSave(editor::CEditorSaves& saves, QWidget* owner) {
  // The callback holds the bare `owner` pointer, so that widget must still be alive whenever a
  // save runs it.
  saves.SetOptimiseAfterSave([owner](CAGDoc& doc, const QString&, editor::OptimiserEntry entry) {
    if (entry == editor::OptimiserEntry::Presets) optimise::RunOptimizeWithPresets(owner, doc);
    else optimise::RunOptimizationWizard(owner, doc, /*afterSave=*/true);
  });
}
