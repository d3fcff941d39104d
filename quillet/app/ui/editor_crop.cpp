// The Crop Tool: a one-shot command that replaces the current frame by a part of it; the
// replaced node goes to the undo list.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/common/ui/picture_button_base.h"
#include "libs/platform/win_types.h"
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/crop_frame.h"
#include "quillet/image/ui/crop_dlg.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

void CEditorDlg::OnCrop() {
  // The Crop Tool is no state of the window: its button never stays down.
  if (auto* button = Item<common::CPictureButtonBase>(ID_TOOL_CROP)) button->SetCheck(0);
  CheckToolButton(0);
  m_image->CancelDrag();
  std::unique_ptr<CGifNode> replaced;
  int index = -1;
  if (m_doc && m_frame && m_frame->IsImage()) {
    CCropDlg dialog(m_doc.get(), m_frame, this);
    index = m_doc->IndexOfNode(m_frame);
    if (dialog.DoModal() == win::IDOK && !dialog.Result().isEmpty()) {
      document::CropResult crop = document::CropFrame(*m_doc, m_frame, dialog.Result());
      if (crop.failure) ShowFailure(this, *crop.failure);
      replaced = std::move(crop.replaced);
    }
  }
  if (!replaced) {
    CheckToolButton(m_tool);
    return;
  }
  ShowNodeAtCurrent(m_doc->GetNode(index));
  m_image->RecordStep(std::move(replaced));
}
