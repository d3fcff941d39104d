#pragma once
// The editor's saves, above the document: the save options built from the settings, the
// compatibility report before the write, Save As, and the optimiser after a save. The window
// installs the report dialog and the optimiser; without them a save goes on and nothing
// runs after it. The document itself never asks for any of this.
#include "quillet/document/compatibility.h"
#include "quillet/document/save_options.h"

#include <QString>
#include <functional>

class CAGDoc;
class QWidget;
namespace base {
struct QuilletSettings;
}

namespace editor {

// Which entry of the optimiser runs after a save (OPT_OPTIMISER_ENTRY_AFTER_SAVE).
enum class OptimizerEntry { Wizard = 0, Presets = 1 };

// The compatibility report; true when the user chose Continue.
using CompatibilityReport = std::function<bool(const document::CompatibilityProblems&)>;
// Runs the optimiser on the document just written to `savedPath`: called once after a
// successful save that is neither quiet nor a preview, while OPT_OPTIMISE_AFTER_SAVE is on. The
// document's modified flag is already cleared; its path name may not be `savedPath` yet
// (Save As sets it after).
using OptimizeAfterSave = std::function<void(CAGDoc& doc, const QString& savedPath, OptimizerEntry entry)>;

class CEditorSaves {
 public:
  explicit CEditorSaves(base::QuilletSettings& settings) : m_settings(settings) {}

  void SetCompatibilityReport(CompatibilityReport report) { m_report = std::move(report); }
  void SetOptimizeAfterSave(OptimizeAfterSave hook) { m_optimize = std::move(hook); }
  // The window that owns the box of a failed save.
  void SetMessageOwner(QWidget* owner) { m_owner = owner; }
  bool IsOptimizingAfterSave() const { return m_optimizing; }  // true while that hook runs

  // The options of an editor save: the settings as they are now, the preview flag, and
  // the report before the write when OPT_SHOW_COMPATIBILITY_REPORT asks for it.
  document::DocSaveOptions Options(bool preview = false) const;
  // Saves `doc` to `path`, then runs the optimiser when the settings ask for it. A failure
  // is shown once, unless the save is quiet or a preview (those callers say it their way).
  bool Save(CAGDoc& doc, const QString& path, bool preview = false);
  // The Save As dialog (owned by `owner`), then Save to the chosen path (".gif" added when
  // the name has another extension); the path name is set and the modified flag cleared.
  // The dialog's "Save comment" box becomes the setting. True when saved.
  bool SaveAs(CAGDoc& doc, QWidget* owner);

 private:
  base::QuilletSettings& m_settings;
  CompatibilityReport m_report;
  OptimizeAfterSave m_optimize;
  QWidget* m_owner = nullptr;
  bool m_optimizing = false;
};

}  // namespace editor
