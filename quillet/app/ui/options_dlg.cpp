/*
 * Carries one yes/no setting through a checkbox: the constructor's value fills it, and only OnOK
 * reads it back, so without OK Confirm() returns the value passed in.
 */
#include "quillet/app/ui/options_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/templates.h"

using namespace quillet;

COptionsDlg::COptionsDlg(bool confirm, QWidget* owner) : CDialogBase(templates::Options(), owner), m_confirm(confirm) {}

bool COptionsDlg::OnInitDialog() {
  CheckItem(IDC_CONFIRM_PALETTE_OPERATIONS, m_confirm);
  return true;
}

void COptionsDlg::OnOK() {
  m_confirm = IsItemChecked(IDC_CONFIRM_PALETTE_OPERATIONS);
  EndDialog(win::IDOK);
}
