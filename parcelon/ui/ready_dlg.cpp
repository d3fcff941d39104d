#include "parcelon/ui/ready_dlg.h"

#include "parcelon/parcelon_templates.h"
#include "libs/platform/system.h"
#include "libs/platform/win_types.h"

#include <QFileInfo>

namespace parcelon {

CReadyDlg::CReadyDlg(const QString& packagePath, QWidget* owner)
    : CDialogBase(ReadyTemplate(), owner), m_package(packagePath) {}

bool CReadyDlg::OnCommand(int id, int code) {
  if (id == IDC_SHOW && code == win::BN_CLICKED) {
    EndDialog(IDC_SHOW);
    // Started as a program of its own, with no shell between.
    m_started = platform::StartProgram(QFileInfo(m_package).absoluteFilePath(), {});
    return true;
  }
  return CDialogBase::OnCommand(id, code);
}

}  // namespace parcelon
