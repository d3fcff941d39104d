/*
 * Gives the optimiser's dialogs one switch: with no driver set they run their own modal loop,
 * otherwise they are opened without one and the driver's return value is the answer.
 */
#include "quillet/optimize_run/ui/optimize_modal.h"

#include "libs/dialogs/ui/dialog_base.h"

namespace optimize {

namespace {
DialogDriver& Driver() {
  static DialogDriver driver;
  return driver;
}
}  // namespace

void SetOptimizeDialogDriver(DialogDriver driver) { Driver() = std::move(driver); }

int RunModalDialog(dialogs::CDialogBase& dialog) {
  if (!Driver()) return dialog.DoModal();
  if (!dialog.Create()) return -1;
  return Driver()(dialog);
}

int RunModalSheet(QDialog& sheet) {
  if (!Driver()) return sheet.exec();
  sheet.show();
  return Driver()(sheet);
}

}  // namespace optimize
