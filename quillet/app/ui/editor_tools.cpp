// Tools, the swatches' pick mode, zoom, undo and the similarity box.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/common/ui/picture_button_base.h"
#include "libs/platform/win_types.h"
#include "quillet/app/editor/editor_rules.h"
#include "quillet/base/helpers.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/edit_tools.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/palette/ui/index_swatch.h"
#include "quillet/palette/ui/palette_wnd.h"

#include <QApplication>

namespace {
const int kToolButtons[] = {tool::kEraser, tool::kPen, tool::kSelectFill, tool::kFill};

void SetButtonCheck(platform::CDialogBase& dialog, int id, bool on) {
  if (auto* button = dialog.Item<common::CPictureButtonBase>(id)) button->SetCheck(on ? 1 : 0);
}
}  // namespace

CIndexSwatch* CEditorDlg::Swatch(int id) const {
  switch (id) {
    case 40507: return m_trSwatch;
    case 40508: return m_fgSwatch;
    case 40509: return m_bgSwatch;
    default: return nullptr;
  }
}

void CEditorDlg::CheckToolButton(int toolId) {
  for (int id : kToolButtons) SetButtonCheck(*this, id, id == toolId);
}

void CEditorDlg::ReleaseSwatches(int except) {
  for (CIndexSwatch* swatch : {m_trSwatch, m_fgSwatch, m_bgSwatch})
    if (swatch != Swatch(except)) swatch->SetPressed(false);
}

// Pick mode had disabled Undo and Redo; leaving it without a swatch release brings them back.
static bool IsPickTool(int toolId) { return toolId == 40507 || toolId == 40508 || toolId == 40509; }

void CEditorDlg::ResetTool() {
  const bool wasPicking = IsPickTool(m_tool);
  ReleaseSwatches(0);
  m_tool = tool::kPen;
  m_image->SetTool(tool::kPen);
  CheckToolButton(tool::kPen);
  if (wasPicking) UpdateUndoButtons();
}

void CEditorDlg::SelectTool(int toolId) {
  const bool wasPicking = IsPickTool(m_tool);
  ReleaseSwatches(0);
  ApplyPaletteCommandRules();
  m_tool = toolId;
  m_image->SetTool(toolId);
  CheckToolButton(toolId);
  if (wasPicking) UpdateUndoButtons();
}

void CEditorDlg::UpdateSimilarityVisibility() {
  const bool fill = m_tool == tool::kFill;
  for (int id : {1004, 1316, 1005}) ShowItem(id, fill);
}

void CEditorDlg::UpdateUndoButtons() {
  const bool any = m_frames->count() > 0;
  EnableItem(1263, any && m_image->IsUndoAvailable());
  EnableItem(1218, any && m_image->IsRedoAvailable());
}

void CEditorDlg::OnUndoRedo(bool redo) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (redo) m_image->Redo();
  else m_image->Undo();
  UpdateUndoButtons();
  QApplication::restoreOverrideCursor();
}

void CEditorDlg::OnZoom(int id) {
  if (id == 1031) m_image->ZoomIn();
  else if (id == 1033) m_image->ZoomOut();
  else m_image->ActualSize();
  UpdateTitle();
}

void CEditorDlg::SetForegroundIndex(int index) {
  m_foreground = index;
  m_image->SetForeground(uint8_t(index));
  m_fgSwatch->SetIndex(index);
  m_fgSwatch->update();
}

void CEditorDlg::SetBackgroundIndex(int index) {
  m_background = index;
  m_image->SetBackground(uint8_t(index));
  m_bgSwatch->SetIndex(index);
  m_bgSwatch->update();
}

// Foreground and background change places; the palette is not touched.
void CEditorDlg::OnSwapColors() {
  const int foreground = m_foreground;
  SetForegroundIndex(m_background);
  SetBackgroundIndex(foreground);
}

void CEditorDlg::OnSwatch(int id, int code) {
  ReleaseSwatches(id);
  if (code == 1) {
    EnableItem(1263, false);
    EnableItem(1218, false);
    DisablePaletteCommands();
    m_image->SetTool(tool::kPick);
    m_tool = id;
    CheckToolButton(0);
    m_paletteWnd->SetCurSel(-1);
    int index = id == 40507 ? CurrentTransparentIndex() : id == 40508 ? m_foreground : m_background;
    if (id == 40507) m_transparentBeforePick = index;
    if (index >= 0) m_paletteWnd->SetCurSel(index);
    ShowColorReadout();
  } else if (code == 0) {
    if (id == 40507) m_image->RecordStep(40507, CUndoList::IndexValues(m_transparentBeforePick));
    m_tool = tool::kPen;
    m_image->SetTool(tool::kPen);
    CheckToolButton(tool::kPen);
    UpdateUndoButtons();
    ApplyPaletteCommandRules();
  }
}

void CEditorDlg::AssignPickedIndex(int index) {
  switch (m_tool) {
    case 40507: SetTransparentIndex(index); break;
    case 40508: SetForegroundIndex(index); break;
    case 40509: SetBackgroundIndex(index); break;
    default: break;
  }
}

void CEditorDlg::OnPaletteSelection() {
  if (m_tool == 40507 || m_tool == 40508 || m_tool == 40509) {
    int index = -1;
    const int current = m_tool == 40507 ? CurrentTransparentIndex() : m_tool == 40508 ? m_foreground : m_background;
    if (m_paletteWnd->GetSelCount() == 1 && m_paletteWnd->GetSelItems(1, &index) == 1 && index != current)
      AssignPickedIndex(index);
    ShowColorReadout();
    DisablePaletteCommands();
    return;
  }
  ShowColorReadout();
  ApplyPaletteCommandRules();
}

void CEditorDlg::OnPicked() {
  if (m_tool != 40507 && m_tool != 40508 && m_tool != 40509) return;
  const int index = m_image->PickedIndex();
  m_paletteWnd->SetCurSel(-1);
  AssignPickedIndex(index);
  m_paletteWnd->SetCurSel(index);
  ShowColorReadout();
  DisablePaletteCommands();
}

void CEditorDlg::OnSimilarityChanged() {
  if (!m_ready || m_settingNumbers) return;
  const editor::SimilarityInput input = editor::ParseSimilarity(GetItemText(1316));
  m_ready = false;  // the box is written below: its own change must not come back here
  if (!input.valid) {
    PumpFor(1000, false);
    SetItemInt(1316, Settings().Similarity());
  } else {
    if (input.replaceText) SetItemInt(1316, input.value);
    Settings().SetSimilarity(input.value);
  }
  m_image->SetSimilarity(Settings().Similarity());
  m_ready = true;
}
