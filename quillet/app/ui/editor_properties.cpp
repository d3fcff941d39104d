// File Properties: the looping, the delay and the removal method, with their undo step.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/app/ui/properties_dlg.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/property_snapshot.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/resources/quillet_ids.h"

void CEditorDlg::OnProperties() {
  CGifHdr* header = m_doc ? m_doc->GetHeader() : nullptr;
  if (!header || !m_frame || !m_frame->IsImage()) return;
  m_image->CancelDrag();
  CPropertiesDlg dialog(this);
  dialog.Fill(*header, *m_frame);
  if (dialog.DoModal() != win::IDOK) return;
  const document::FrameProperties before = document::GetPropertySnapshot(*header, *m_frame);
  document::ApplyPropertySnapshot(*header, *m_frame, dialog.Chosen());
  // Recorded also when nothing changed: OK always makes a step and marks the document.
  m_image->RecordStep(image::PropertiesStep{before});
  MarkModified();
  m_image->viewport()->update();
}
