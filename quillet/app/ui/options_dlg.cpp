/*
 * Loads check box 1007 from m_confirm on opening and stores it back only in OnOK, so cancelling
 * keeps the old value.
 */
#include "quillet/app/ui/options_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/resources/templates.h"

COptionsDlg::COptionsDlg(bool confirm, QWidget* owner) : CDialogBase(templates::Options(), owner), m_confirm(confirm) {}

bool COptionsDlg::OnInitDialog() {
  CheckItem(1007, m_confirm);
  return true;
}

void COptionsDlg::OnOK() {
  m_confirm = IsItemChecked(1007);
  EndDialog(win::IDOK);
}
