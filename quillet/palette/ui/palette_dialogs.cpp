#include "quillet/palette/ui/palette_dialogs.h"

#include "libs/platform/win_types.h"
#include "quillet/base/messages.h"
#include "quillet/palette/palette_edit.h"
#include "quillet/resources/palette_templates.h"

namespace {
// The Sort by buttons by key.
constexpr int kSortButtons[] = {1212, 1213, 1214, 1215, 1216, 1234};
}  // namespace

CConfirmPaletteDlg::CConfirmPaletteDlg(bool showNextTime, QWidget* owner)
    : CDialogBase(templates::ConfirmPalette(), owner), m_showNextTime(showNextTime) {}

bool CConfirmPaletteDlg::OnInitDialog() {
  CheckItem(1006, m_showNextTime);
  return true;
}

void CConfirmPaletteDlg::OnOK() {
  m_showNextTime = IsItemChecked(1006);
  EndDialog(win::IDOK);
}

CAddColorsDlg::CAddColorsDlg(int freeEntries, QWidget* owner)
    : CDialogBase(templates::AddColors(), owner), m_free(freeEntries) {}

bool CAddColorsDlg::OnInitDialog() {
  SetEditLimit(1059, 3);
  SetSpinRange(1062, 1, m_free);
  SetItemInt(1059, m_free / 2);
  SetItemText(1261, QStringLiteral("(1..%1)").arg(m_free));
  return true;
}

void CAddColorsDlg::OnOK() {
  const int n = palette::ParseAddCount(GetItemText(1059).toLatin1().constData(), m_free);
  if (n < 0) {
    ReportError(this, 23003, 0, 0, 0, 0, 0, false, {1, m_free});
    return;  // the dialog stays open
  }
  m_count = n;
  EndDialog(win::IDOK);
}

CSortByDlg::CSortByDlg(int key, QWidget* owner) : CDialogBase(templates::SortBy(), owner), m_key(key) {}

bool CSortByDlg::OnInitDialog() {
  if (m_key < 0 || m_key > 5) m_key = 0;
  CheckItem(kSortButtons[m_key], true);
  return true;
}

void CSortByDlg::OnOK() {
  for (int key = 0; key < 6; ++key)
    if (IsItemChecked(kSortButtons[key])) m_key = key;
  EndDialog(win::IDOK);
}
