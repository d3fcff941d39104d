// What the undo list asks of the main window: switching frames, the frame's properties and
// transparency, and putting a cropped node back.
#include "quillet/app/ui/editor_dlg.h"

#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/palette/ui/index_swatch.h"

Q_DECLARE_METATYPE(CGifNode*)

int CEditorDlg::CurrentFrameNumber() const { return m_frames->count() <= 1 ? -1 : m_frames->currentIndex(); }

void CEditorDlg::SwitchToFrame(int frameNumber) {
  if (frameNumber < 0 || frameNumber >= m_frames->count()) return;
  m_frames->setCurrentIndex(frameNumber);
  ShowFrame(frameNumber, false);
}

void CEditorDlg::MarkModified() {
  if (m_doc) m_doc->SetModifiedFlag(true);
}

FrameProperties CEditorDlg::ReadFrameProperties() {
  FrameProperties p;
  if (m_frame) {
    p.disposal = m_frame->GetDisposal();
    m_frame->GetOffset(p.left, p.top);
    p.delay = m_frame->GetDelay();
  }
  if (m_doc && m_doc->GetHeader()) {
    p.infiniteLoop = m_doc->GetHeader()->IsInfiniteLoop() ? 1 : 0;
    p.loopCount = m_doc->GetHeader()->LoopCount();
  }
  return p;
}

void CEditorDlg::ApplyFrameProperties(const FrameProperties& values) {
  const FrameProperties now = ReadFrameProperties();
  if (m_frame) {
    if (values.disposal != now.disposal) m_frame->SetDisposal(values.disposal);
    if (values.left != now.left || values.top != now.top) m_frame->SetOffset(values.left, values.top);
    if (values.delay != now.delay) m_frame->SetDelay(values.delay);
  }
  if (m_doc && m_doc->GetHeader()) {
    if (values.infiniteLoop != now.infiniteLoop) m_doc->GetHeader()->SetInfiniteLoop(values.infiniteLoop != 0);
    if (values.loopCount != now.loopCount) {
      int count = values.loopCount;
      m_doc->GetHeader()->SetLoopCount(count);
    }
  }
  m_image->viewport()->update();
}

int CEditorDlg::CurrentTransparentIndex() { return m_transparentShown; }

void CEditorDlg::SetTransparency(bool on, int index) {
  if (!m_frame) return;
  m_frame->SetTransparentIndex(on ? index : -1);
  MarkModified();
  ShowTransparency();
  m_image->viewport()->update();
}

void CEditorDlg::SetTransparentIndex(int index) {
  if (!m_frame) return;
  m_frame->SetTransparentIndex(index);
  MarkModified();
  ShowTransparency();
  m_trSwatch->update();
  m_image->viewport()->update();
}

std::unique_ptr<CGifNode> CEditorDlg::ReplaceCurrentFrameNode(std::unique_ptr<CGifNode> node) {
  if (!m_doc || !m_frame || !node) return node;
  const int index = m_doc->IndexOfNode(m_frame);
  if (index < 0) return node;
  CGifNode* shown = node.get();
  std::unique_ptr<CGifNode> old = m_doc->ReplaceNode(index, std::move(node));
  ShowNodeAtCurrent(shown);
  return old;
}
