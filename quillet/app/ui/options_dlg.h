#pragma once
// Options: whether palette operations that cannot be undone ask first.
#include "libs/dialogs/ui/dialog_base.h"

class COptionsDlg : public dialogs::CDialogBase {
  Q_OBJECT
 public:
  COptionsDlg(bool confirm, QWidget* owner);
  bool Confirm() const { return m_confirm; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  bool m_confirm;
};
