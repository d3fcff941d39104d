/*
 * Three modal dialogs that work alike: the constructor keeps the starting value, OnInitDialog puts
 * it into the controls, and OnOK reads the controls back into the member before it ends the dialog
 * with IDOK. The caller fetches the result from the member afterwards.
 */
#include "quillet/palette/ui/palette_dialogs.h"

#include "libs/platform/win_types.h"
#include "quillet/base/messages.h"
#include "quillet/palette/palette_edit.h"
#include "quillet/resources/palette_templates.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace {
// The Sort by buttons by key.
constexpr int kSortButtons[] = {IDC_SORT_RED, IDC_SORT_GREEN,      IDC_SORT_BLUE,
                                IDC_SORT_HUE, IDC_SORT_SATURATION, IDC_SORT_BRIGHTNESS};
}  // namespace

CConfirmPaletteDlg::CConfirmPaletteDlg(bool showNextTime, QWidget* owner)
    : CDialogBase(templates::ConfirmPalette(), owner), m_showNextTime(showNextTime) {}

bool CConfirmPaletteDlg::OnInitDialog() {
  CheckItem(IDC_SHOW_CONFIRMATION, m_showNextTime);
  return true;
}

void CConfirmPaletteDlg::OnOK() {
  m_showNextTime = IsItemChecked(IDC_SHOW_CONFIRMATION);
  EndDialog(win::IDOK);
}

CAddColorsDlg::CAddColorsDlg(int freeEntries, QWidget* owner)
    : CDialogBase(templates::AddColors(), owner), m_free(freeEntries) {}

bool CAddColorsDlg::OnInitDialog() {
  SetEditLimit(IDC_ADD_COUNT, 3);
  SetSpinRange(IDC_ADD_SPIN, 1, m_free);
  // Half of the free entries is proposed, rounded down: 101 free gives 50.
  SetItemInt(IDC_ADD_COUNT, m_free / 2);
  SetItemText(IDC_ADD_RANGE, QStringLiteral("(1..%1)").arg(m_free));
  return true;
}

void CAddColorsDlg::OnOK() {
  // A negative result means the text was refused; m_count then keeps its earlier value.
  const int n = palette::ParseAddCount(GetItemText(IDC_ADD_COUNT).toLatin1().constData(), m_free);
  if (n < 0) {
    base::ReportError(this, {.id = IDS_INTEGER_RANGE, .args = {1, m_free}});
    return;  // the dialog stays open
  }
  m_count = n;
  EndDialog(win::IDOK);
}

CSortByDlg::CSortByDlg(int key, QWidget* owner) : CDialogBase(templates::SortBy(), owner), m_key(key) {}

bool CSortByDlg::OnInitDialog() {
  // An unknown key becomes 0, since it indexes the six buttons on the next line.
  if (m_key < 0 || m_key > 5) m_key = 0;
  CheckItem(kSortButtons[m_key], true);
  return true;
}

void CSortByDlg::OnOK() {
  // The position in kSortButtons is the key itself, so the two orders must agree. With no button
  // checked the old key stays.
  for (int key = 0; key < 6; ++key)
    if (IsItemChecked(kSortButtons[key])) m_key = key;
  EndDialog(win::IDOK);
}
