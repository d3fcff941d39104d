/*
 * Closes the box shown for a finished package and, when the user asks to see it, starts the
 * package. ShowCommandFor picks the program and arguments from the target, and OnCommand runs
 * them.
 */
#include "parcelon/ui/ready_dlg.h"

#include "libs/platform/system.h"
#include "libs/platform/win_types.h"
#include "parcelon/parcelon_templates.h"

#include <QFileInfo>

namespace parcelon {

ShowCommand ShowCommandFor(const QString& packagePath, PackageTarget target, const QString& programFolder) {
  const QString package = QFileInfo(packagePath).absoluteFilePath();
  // A Windows package is not started directly: the Linux player template gets it as the file after
  // --play. A Linux package runs itself without arguments.
  if (target == PackageTarget::Windows)
    return {TemplatePath(programFolder, PackageTarget::Linux), {QStringLiteral("--play"), package}};
  return {package, {}};
}

CReadyDlg::CReadyDlg(const QString& packagePath, PackageTarget target, const QString& programFolder, QWidget* owner)
    : CDialogBase(ReadyTemplate(), owner), m_package(packagePath), m_target(target), m_programFolder(programFolder) {}

bool CReadyDlg::OnCommand(int id, int code) {
  if (id == IDC_SHOW && code == win::BN_CLICKED) {
    EndDialog(IDC_SHOW);
    // Started as a program of its own, with no shell between.
    const ShowCommand command = ShowCommandFor(m_package, m_target, m_programFolder);
    m_started = platform::StartProgram(command.program, command.arguments);
    return true;
  }
  return CDialogBase::OnCommand(id, code);
}

}  // namespace parcelon
