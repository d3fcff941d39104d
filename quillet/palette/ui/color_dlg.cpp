/*
 * Runs the modal colour chooser; a cancel leaves the held colour unchanged.
 */
#include "quillet/palette/ui/color_dlg.h"

#include "libs/dialogs/modal.h"
#include "libs/platform/win_types.h"

int CColorDlg::DoModal() {
  const auto chosen = dialogs::Modal().ChooseColor(m_owner, m_color);
  if (!chosen) return win::IDCANCEL;
  m_color = *chosen;
  return win::IDOK;
}
