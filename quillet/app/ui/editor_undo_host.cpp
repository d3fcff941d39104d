// What the undo list asks of the main window: switching frames, the frame's properties and
// transparency, putting a cropped node back, swapping a frame command's step.
#include "quillet/app/ui/editor_dlg.h"

#include "quillet/document/ag_doc.h"
#include "quillet/document/frame_edits.h"
#include "quillet/image/frame_properties.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/palette/ui/index_swatch.h"

// Lets a QVariant carry a frame pointer, which Qt needs for it to be used as item data.
Q_DECLARE_METATYPE(CGifNode*)

int CEditorDlg::CurrentFrameNumber() const { return m_frames->count() <= 1 ? -1 : m_frames->currentIndex(); }

// A number outside the list is ignored, including the -1 that CurrentFrameNumber gives when there
// is at most one frame.
void CEditorDlg::SwitchToFrame(int frameNumber) {
  if (frameNumber < 0 || frameNumber >= m_frames->count()) return;
  m_frames->setCurrentIndex(frameNumber);
  ShowFrame(frameNumber, false);
}

void CEditorDlg::MarkModified() {
  if (m_doc) m_doc->SetModifiedFlag(true);
}

// Without a document, header or frame it returns default values instead of failing.
document::FrameProperties CEditorDlg::ReadFrameProperties() {
  if (!m_doc || !m_doc->GetHeader() || !m_frame) return document::FrameProperties{};
  return document::GetPropertySnapshot(*m_doc->GetHeader(), *m_frame);
}

void CEditorDlg::ApplyFrameProperties(const document::FrameProperties& values) {
  if (!m_doc || !m_doc->GetHeader() || !m_frame) return;
  document::ApplyPropertySnapshot(*m_doc->GetHeader(), *m_frame, values);
  m_image->viewport()->update();
}

int CEditorDlg::CurrentTransparentIndex() { return m_transparentShown; }

// With `on` false the index is ignored and -1 is set. No step is recorded here, since the undo
// list itself makes this call.
void CEditorDlg::SetTransparency(bool on, int index) {
  if (!m_frame) return;
  m_frame->SetTransparentIndex(on ? index : -1);
  MarkModified();
  ShowTransparency();
  m_image->viewport()->update();
}

// Used for picking as well, so it leaves recording to OnSwatch, which makes one step on release.
void CEditorDlg::SetTransparentIndex(int index) {
  if (!m_frame) return;
  m_frame->SetTransparentIndex(index);
  MarkModified();
  ShowTransparency();
  m_trSwatch->update();
  m_image->viewport()->update();
}

// Trades the shown frame's node for `node` and hands the old one to the caller, who then owns it.
// When there is nothing to swap, `node` itself comes back.
std::unique_ptr<CGifNode> CEditorDlg::ReplaceCurrentFrameNode(std::unique_ptr<CGifNode> node) {
  if (!m_doc || !m_frame || !node) return node;
  // Kept as a plain pointer because `node` is empty after the move below, yet the display still
  // has to be given the new frame.
  CGifNode* shown = node.get();
  std::unique_ptr<CGifNode> old = image::SwapDocumentNode(*m_doc, m_frame, std::move(node));
  // A null result is taken as no swap, and the display stays as it is.
  if (old) ShowNodeAtCurrent(shown);
  return old;
}

// SwapWith exchanges the stored state with the document's, and its result tells the window what to
// show afterwards.
void CEditorDlg::SwapFrameEdit(document::FrameEdit& edit) {
  if (!m_doc) return;
  ShowFramesAfterEdit(edit.SwapWith(*m_doc));
}
