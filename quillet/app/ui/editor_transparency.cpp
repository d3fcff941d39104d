// The transparency controls: the check box, the index edit with its spin, and applying the
// index to every frame.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/palette/ui/index_swatch.h"
#include "quillet/resources/quillet_ids.h"

#include <QApplication>
#include <QLineEdit>

using namespace quillet;

Q_DECLARE_METATYPE(CGifNode*)

void CEditorDlg::OnTransparentSwitch() {
  if (!m_frame) return;
  const int before = m_transparentShown;
  const bool turnOn = before < 0;
  if (!turnOn) {
    m_frame->SetTransparentIndex(-1);  // the frame remembers the index it had
  } else {
    const int remembered = std::clamp(m_frame->GetRememberedTransparentIndex(), 0, 255);
    m_frame->SetTransparentIndex(std::min(remembered, std::max(0, m_paletteCount - 1)));
  }
  MarkModified();
  ShowTransparency();
  m_image->viewport()->update();
  m_image->RecordStep(UNDO_TRANSPARENT_ON_OFF, CUndoList::TransparencyValues(before >= 0, before));
}

void CEditorDlg::OnTransparentEdited() {
  if (!m_ready || m_settingNumbers || !m_frame || m_transparentShown < 0) return;
  auto* edit = Item<QLineEdit>(IDC_TRANSPARENT_INDEX);
  bool ok = false;
  const QString text = GetItemText(IDC_TRANSPARENT_INDEX).trimmed();
  uint value = text.toUInt(&ok);
  for (QChar c : text) ok = ok && c.isDigit();
  m_settingNumbers = true;
  if (!ok) {
    m_ready = false;  // commands wait while the pause runs
    PumpFor(1000, false);
    m_ready = true;
    SetItemInt(IDC_TRANSPARENT_INDEX, m_transparentShown);
    if (edit) edit->selectAll();
    m_settingNumbers = false;
    return;
  }
  if (int(value) > m_paletteCount - 1) {
    value = uint(std::max(0, m_paletteCount - 1));
    SetItemInt(IDC_TRANSPARENT_INDEX, int(value));
  }
  m_settingNumbers = false;
  const int before = m_transparentShown;
  if (int(value) == before) return;
  m_frame->SetTransparentIndex(int(value));
  MarkModified();
  ShowTransparency();
  m_image->viewport()->update();
  m_image->RecordStep(UNDO_TRANSPARENT_TYPED, CUndoList::IndexValues(before));
}

void CEditorDlg::OnApplyTransparentToAll() {
  if (!m_doc || !m_frame) return;
  const bool on = m_transparentShown >= 0;
  if (on && m_frame->GetLocalPalette()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool warned = false;
  for (int item = 0; item < m_frames->count(); ++item) {
    CGifNode* node = m_frames->itemData(item).value<CGifNode*>();
    if (!node) continue;
    if (!on) {
      node->SetTransparentIndex(-1);
    } else if (!node->GetLocalPalette()) {
      node->SetTransparentIndex(m_trSwatch->GetIndex());
    } else if (!warned) {
      warned = true;
      QApplication::restoreOverrideCursor();
      ReportError(this, IDS_USES_LOCAL_PALETTE, IDS_LOCAL_TRANSPARENT_UNCHANGED, win::MB_ICONEXCLAMATION | win::MB_OK,
                  0, 0, 0, false);
      QApplication::setOverrideCursor(Qt::WaitCursor);
    }
  }
  MarkModified();
  ShowTransparency();
  m_image->viewport()->update();
  QApplication::restoreOverrideCursor();
}
