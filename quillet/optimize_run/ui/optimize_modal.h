#pragma once
// How the optimiser's dialogs run modally. Tests hand a driver that gets each dialog shown
// (initialised, no loop of its own) and answers for it; without one, the real modal loop.
#include <QDialog>
#include <functional>

namespace dialogs {
class CDialogBase;
}

namespace optimize {

using DialogDriver = std::function<int(QDialog& dialog)>;
void SetOptimizeDialogDriver(DialogDriver driver);  // empty: the real loops

int RunModalDialog(dialogs::CDialogBase& dialog);   // DoModal, or Create and the driver
int RunModalSheet(QDialog& sheet);                  // exec, or show and the driver

}  // namespace optimize
