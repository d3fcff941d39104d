#pragma once
// Driving the optimiser's dialogs in tests: the sheet's buttons, the pages' controls, and a
// driver that answers each dialog by its kind.
#include "quillet/optimize_run/ui/optimize_modal.h"
#include "quillet/optimize_run/ui/progress_dlg.h"
#include "quillet/optimize_run/ui/result_dlg.h"
#include "quillet/optimize_run/ui/wizard_sheet.h"

#include <QAbstractButton>
#include <functional>

namespace testopt {

inline void Press(COWSheet& sheet, QWizard::WizardButton which) { sheet.button(which)->click(); }
inline void Click(dialogs::CDialogBase& body, int id) { body.Item<QAbstractButton>(id)->click(); }
inline dialogs::CDialogBase& Body(COWSheet& sheet) { return sheet.ActivePage()->Body(); }

// Answers the sheet and the result dialog with the given functions; the progress dialog
// runs for real (its own loop, the engine inside). Installed for the object's life.
struct OptimizeDriver {
  std::function<int(COWSheet&)> sheet;
  std::function<int(CResultDlg&)> result;
  std::function<void(CProgressDlg&)> beforeRun;  // e.g. to press Esc mid-run
  std::vector<std::string> seen;

  OptimizeDriver() {
    optimize::SetOptimizeDialogDriver([this](QDialog& d) -> int {
      if (auto* s = qobject_cast<COWSheet*>(&d)) {
        seen.push_back("sheet");
        return sheet ? sheet(*s) : int(QDialog::Rejected);
      }
      if (auto* p = qobject_cast<CProgressDlg*>(&d)) {
        seen.push_back("progress");
        if (beforeRun) beforeRun(*p);
        return p->exec();
      }
      if (auto* r = qobject_cast<CResultDlg*>(&d)) {
        seen.push_back("result");
        return result ? result(*r) : 2;
      }
      return -1;
    });
  }
  ~OptimizeDriver() { optimize::SetOptimizeDialogDriver({}); }
};

}  // namespace testopt
