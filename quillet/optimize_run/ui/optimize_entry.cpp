/*
 * Starts an optimisation from the wizard or from the stored presets, and supplies the dialogs the
 * run needs. Both entries fill an OptimizationPresets and hand it to RunOptimizationDialogs, which
 * wraps window, document and presets in a CDialogRunSteps and passes that to RunOptimization. The
 * run calls back through IRunSteps for progress, failure, result and what follows. The steps
 * object lives on the stack and refers to the document, so it serves that one call.
 */
#include "quillet/optimize_run/ui/optimize_entry.h"

#include "libs/dialogs/ui/dialog_base.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/optimize_run/ui/optimize_modal.h"
#include "quillet/optimize_run/ui/progress_dlg.h"
#include "quillet/optimize_run/ui/result_dlg.h"
#include "quillet/optimize_run/ui/wizard_sheet.h"
#include "quillet/resources/quillet_ids.h"

#include <QCoreApplication>
#include <QGuiApplication>

using namespace quillet;

namespace optimize {

namespace {

// Where the run failed, as the box shows it.
constexpr int kModuleRun = 8902;
constexpr int kLocRun = 46;

class CDialogRunSteps : public IRunSteps {
 public:
  CDialogRunSteps(QWidget* owner, const CAGDoc& doc, const OptimizationPresets& presets)
      : m_owner(owner), m_doc(doc), m_presets(presets) {}

  OptimizeResult Optimize(const QString& path) override {
    CProgressDlg dialog(m_doc, m_presets, path, document::SaveOptionsFrom(base::Settings()).personal, m_owner);
    RunModalDialog(dialog);
    // The written file is asked for first: a stop request counts only when the engine did not
    // report success. What is neither written nor stopped by the user is a failure.
    if (dialog.Result()) return OptimizeResult::Written;
    return dialog.StoppedByUser() ? OptimizeResult::Aborted : OptimizeResult::Failed;
  }
  void ReportFailure() override {
    base::ReportError(m_owner, {.id = IDS_CANNOT_FINISH_OPTIMIZATION,
                                .style = win::MB_OK | win::MB_ICONEXCLAMATION,
                                .module = kModuleRun,
                                .location = kLocRun,
                                .detail = 1,
                                .showCodes = true});
  }
  ResultChoice ShowResult(uint32_t before, uint32_t after, const QString& path, bool offerAnotherTry) override {
    CResultDlg dialog(before, after, path, offerAnotherTry, m_owner);
    // CResultDlg ends itself with IDOK only after its copy is written, so savedPath is filled by
    // then. Codes not listed, such as the -1 for a dialog that could not be created, give the
    // default choice.
    switch (RunModalDialog(dialog)) {
      case win::IDOK:
        return {.kind = ResultChoice::Saved, .savedPath = dialog.SavedPath(), .openAnother = dialog.OpenAnother()};
      case ID_RESULT_ANOTHER_TRY: return {.kind = ResultChoice::AnotherTry, .savedPath = {}, .openAnother = false};
      default: return {};
    }
  }
  void StartSecondEditor(const QString& path) override {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    StartProgram(QCoreApplication::applicationFilePath(), {path});
    QGuiApplication::restoreOverrideCursor();
  }
  void PostAnotherTry() override {
    // The main window's Optimize button, once this run has unwound.
    if (auto* main = qobject_cast<dialogs::CDialogBase*>(base::MainWindow()))
      QMetaObject::invokeMethod(
          main, [main] { main->Notify(ID_OPTIMIZE, win::BN_CLICKED); }, Qt::QueuedConnection);
  }

 private:
  QWidget* m_owner;
  const CAGDoc& m_doc;
  OptimizationPresets m_presets;
};

}  // namespace

RunOutcome RunOptimizationDialogs(QWidget* owner, CAGDoc& doc, const OptimizationPresets& presets,
                                  bool offerAnotherTry) {
  CDialogRunSteps steps(owner, doc, presets);
  RunRequest request{offerAnotherTry, document::SaveOptionsFrom(base::Settings()), base::Settings().saveDir};
  return RunOptimization(doc, request, steps);
}

void RunOptimizationWizard(QWidget* owner, CAGDoc& doc, bool afterSave) {
  if (doc.GetFrameCount() == 0) return;
  OptimizationPresets presets;
  {
    // The block destroys the sheet before the run opens its own dialogs, so everything the run
    // needs is copied into presets here.
    COWSheet sheet(doc, owner);
    if (RunModalSheet(sheet) != QDialog::Accepted) return;
    if (sheet.FinishedWithPresets()) {
      LoadOptimizationPresets(presets);  // the stored ones, whatever the pages show
    } else {
      presets = sheet.Fields();
      // Reached only after an accepted Finish: cancelling the wizard leaves the stored presets as
      // they were.
      if (sheet.SaveAsDefault()) SaveOptimizationPresets(presets);
    }
  }
  RunOptimizationDialogs(owner, doc, presets, !afterSave);
}

void RunOptimizeWithPresets(QWidget* owner, CAGDoc& doc) {
  if (doc.GetFrameCount() == 0) return;
  OptimizationPresets presets;
  LoadOptimizationPresets(presets);
  RunOptimizationDialogs(owner, doc, presets, false);
}

}  // namespace optimize
