#pragma once
// Dialog 113: the package is ready; "Показать" starts it. A package for Windows is shown by
// the Linux player, which plays the same appended data, so the user sees here what the
// recipient will see there.
#include "libs/dialogs/ui/dialog_base.h"
#include "parcelon/package_writer.h"

namespace parcelon {

// What "Показать" starts for a package: the package itself, or for a package made for
// Windows the Linux player of `programFolder` with "--play PACKAGE".
struct ShowCommand {
  QString program;
  QStringList arguments;
};
ShowCommand ShowCommandFor(const QString& packagePath, PackageTarget target, const QString& programFolder);

class CReadyDlg : public dialogs::CDialogBase {
  Q_OBJECT
 public:
  // `programFolder` holds the Linux player (exe.qxe) that shows a package for Windows.
  explicit CReadyDlg(const QString& packagePath, PackageTarget target = PackageTarget::Linux,
                     const QString& programFolder = {}, QWidget* owner = nullptr);
  bool OnCommand(int id, int code) override;
  bool Started() const { return m_started; }

 private:
  QString m_package;
  PackageTarget m_target;
  QString m_programFolder;
  bool m_started = false;
};

}  // namespace parcelon
