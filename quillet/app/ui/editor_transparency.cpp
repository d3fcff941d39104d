// The transparency controls: the check box, the index edit with its spin, and applying the
// index to every frame.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/app/editor/editor_rules.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/palette/ui/index_swatch.h"
#include "quillet/resources/quillet_ids.h"

#include <QApplication>
#include <QLineEdit>

using namespace quillet;

// Switches transparency on or off for the shown frame; a negative m_transparentShown means it is
// off now.
void CEditorDlg::OnTransparentSwitch() {
  if (!m_frame) return;
  const int before = m_transparentShown;
  const bool turnOn = before < 0;
  if (!turnOn) {
    m_frame->SetTransparentIndex(-1);  // the frame remembers the index it had
  } else {
    const int remembered = std::clamp(m_frame->GetRememberedTransparentIndex(), 0, 255);
    // Limits the remembered index to the current palette: 200 with 16 colours becomes 15, and a
    // remembered -1 becomes 0.
    m_frame->SetTransparentIndex(std::min(remembered, std::max(0, m_paletteCount - 1)));
  }
  MarkModified();
  ShowTransparency();
  m_image->viewport()->update();
  // The step holds the state before the switch: whether transparency was on, and its index.
  m_image->RecordStep(image::TransparencyStep{before >= 0, before});
}

// Runs as the user types. The guards turn away changes the dialog makes itself and edits made
// while transparency is off.
void CEditorDlg::OnTransparentEdited() {
  if (!m_ready || m_settingNumbers || !m_frame || m_transparentShown < 0) return;
  auto* edit = Item<QLineEdit>(IDC_TRANSPARENT_INDEX);
  const editor::IndexInput input =
      editor::ParseIndexText(GetItemText(IDC_TRANSPARENT_INDEX), std::max(0, m_paletteCount - 1));
  // Set around the writes to the box below, so that they do not come back here as edits.
  m_settingNumbers = true;
  if (!input.valid) {
    m_ready = false;  // commands wait while the pause runs
    base::PumpFor(1000, false);
    m_ready = true;
    // Bad input gives way to the index in force, selected so that typing replaces it.
    SetItemInt(IDC_TRANSPARENT_INDEX, m_transparentShown);
    if (edit) edit->selectAll();
    m_settingNumbers = false;
    return;
  }
  if (input.replaceText) SetItemInt(IDC_TRANSPARENT_INDEX, input.value);
  m_settingNumbers = false;
  const int before = m_transparentShown;
  // Retyping the same number makes no undo step and does not mark the document.
  if (input.value == before) return;
  m_frame->SetTransparentIndex(input.value);
  MarkModified();
  ShowTransparency();
  m_image->viewport()->update();
  m_image->RecordStep(image::TransparentIndexStep{.picked = false, .index = before});
}

void CEditorDlg::OnApplyTransparentToAll() {
  if (!m_doc || !m_frame) return;
  const bool on = m_transparentShown >= 0;
  // An index into a frame's own palette says nothing about the global one, so it is not spread;
  // switching transparency off for all is still allowed.
  if (on && m_frame->GetLocalPalette()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Returns how many frames kept their own setting; above 0, the message below tells the user.
  const int kept = m_doc->ApplyTransparentIndexToAll(on ? m_trSwatch->GetIndex() : -1);
  ShowTransparency();
  m_image->viewport()->update();
  // Restored before the message box opens, so that it does not show the wait cursor.
  QApplication::restoreOverrideCursor();
  if (kept > 0)
    base::ReportError(this, {.id = IDS_USES_LOCAL_PALETTE,
                             .secondId = IDS_LOCAL_TRANSPARENT_UNCHANGED,
                             .style = win::MB_ICONEXCLAMATION | win::MB_OK});
}
