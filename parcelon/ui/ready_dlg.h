#pragma once
// Dialog 113: the package is ready; "Показать" starts it.
#include "libs/dialogs/ui/dialog_base.h"

namespace parcelon {

class CReadyDlg : public platform::CDialogBase {
  Q_OBJECT
 public:
  explicit CReadyDlg(const QString& packagePath, QWidget* owner = nullptr);
  bool OnCommand(int id, int code) override;
  bool Started() const { return m_started; }

 private:
  QString m_package;
  bool m_started = false;
};

}  // namespace parcelon
