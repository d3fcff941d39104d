#pragma once
// The editor's optimiser commands: the Optimize button and the wizard command open the
// wizard, the presets command runs with the stored presets, and a save can start either.
class CAGDoc;
class QWidget;
namespace editor {
class CEditorSaves;
}

// ID_OPTIMIZE, ID_OPTIMIZATION_WIZARD or ID_OPTIMIZE_WITH_PRESETS on `doc`.
void OptimizeDocument(QWidget* owner, CAGDoc& doc, int command);
// After a successful save, while OPT_OPTIMISE_AFTER_SAVE is on: the presets command when
// OPT_OPTIMISER_ENTRY_AFTER_SAVE is on too, else the wizard (with no other try offered).
void InstallOptimizeAfterSave(editor::CEditorSaves& saves, QWidget* owner);
