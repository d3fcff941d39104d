// Tools, the swatches' pick mode, zoom, undo and the similarity box.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/wait_cursor.h"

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
#include "quillet/resources/quillet_ids.h"

#include <QApplication>

using namespace quillet;

namespace {
// The buttons that behave as one radio group. The pick tool is not among them, so none is checked
// while picking.
const int kToolButtons[] = {ID_TOOL_ERASER, ID_TOOL_PEN, ID_TOOL_SELECT_FILL, ID_TOOL_FILL};

// A button the dialog does not have is skipped.
void SetButtonCheck(dialogs::CDialogBase& dialog, int id, bool on) {
  if (auto* button = dialog.Item<common::CPictureButtonBase>(id)) button->SetCheck(on ? 1 : 0);
}
}  // namespace

// Returns null for any other id, which ReleaseSwatches relies on when it is given 0.
CIndexSwatch* CEditorDlg::Swatch(int id) const {
  switch (id) {
    case IDC_TRANSPARENT_SWATCH: return m_trSwatch;
    case IDC_FOREGROUND_SWATCH: return m_fgSwatch;
    case IDC_BACKGROUND_SWATCH: return m_bgSwatch;
    default: return nullptr;
  }
}

// Checks one button and clears the rest; an id outside the group, such as 0, clears them all.
void CEditorDlg::CheckToolButton(int toolId) {
  for (int id : kToolButtons) SetButtonCheck(*this, id, id == toolId);
}

// Lifts every swatch but `except`. With 0 no swatch matches, so all three are released.
void CEditorDlg::ReleaseSwatches(int except) {
  for (CIndexSwatch* swatch : {m_trSwatch, m_fgSwatch, m_bgSwatch})
    if (swatch != Swatch(except)) swatch->SetPressed(false);
}

// Pick mode had disabled Undo and Redo; leaving it without a swatch release brings them back.
void CEditorDlg::ResetTool() {
  // Cancel ends pick mode and tells whether it was on; the answer is kept for the last line, which
  // must run after the tool has changed.
  const bool wasPicking = m_pick.Cancel();
  ReleaseSwatches(0);
  m_tool = ID_TOOL_PEN;
  m_image->SetTool(ID_TOOL_PEN);
  CheckToolButton(ID_TOOL_PEN);
  if (wasPicking) UpdateUndoButtons();
}

// Like ResetTool, but for any tool, and it also restores the palette commands that pick mode had
// disabled.
void CEditorDlg::SelectTool(int toolId) {
  const bool wasPicking = m_pick.Cancel();
  ReleaseSwatches(0);
  ApplyPaletteCommandRules();
  m_tool = toolId;
  m_image->SetTool(toolId);
  CheckToolButton(toolId);
  if (wasPicking) UpdateUndoButtons();
}

// Similarity matters only to the fill tool, so its label, box and spin show just for that one.
void CEditorDlg::UpdateSimilarityVisibility() {
  const bool fill = m_tool == ID_TOOL_FILL;
  for (int id : {IDC_SIMILARITY_LABEL, IDC_SIMILARITY, IDC_SIMILARITY_SPIN}) ShowItem(id, fill);
}

// With an empty frame list both buttons go off, whatever the image window still holds.
void CEditorDlg::UpdateUndoButtons() {
  const bool any = m_frames->count() > 0;
  EnableItem(ID_UNDO, any && m_image->IsUndoAvailable());
  EnableItem(ID_REDO, any && m_image->IsRedoAvailable());
}

// The buttons are refreshed after the step, since each undo or redo changes what is available in
// both directions.
void CEditorDlg::OnUndoRedo(bool redo) {
  platform::CWaitCursor wait;
  if (redo) m_image->Redo();
  else m_image->Undo();
  UpdateUndoButtons();
}

void CEditorDlg::OnZoom(int id) {
  if (id == ID_ZOOM_IN) m_image->ZoomIn();
  else if (id == ID_ZOOM_OUT) m_image->ZoomOut();
  else m_image->ActualSize();
  UpdateTitle();
}

// The index lives in three places, the member, the image window and the swatch; setting it through
// here keeps them equal. SetBackgroundIndex does the same for the background.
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
  // Saved first, because the next call overwrites m_foreground.
  const int foreground = m_foreground;
  SetForegroundIndex(m_background);
  SetBackgroundIndex(foreground);
}

// The index of the swatch being picked: the frame's transparent index, the foreground or the
// background index.
int CEditorDlg::PickTargetIndex() const {
  switch (m_pick.Target()) {
    case editor::PickTarget::Transparent: return m_transparentShown;
    case editor::PickTarget::Foreground: return m_foreground;
    case editor::PickTarget::Background: return m_background;
    case editor::PickTarget::None: break;
  }
  return -1;
}

// Pressing a swatch enters pick mode and releasing it leaves. Undo, Redo and the palette commands
// stay off in between, so neither the undo list nor the palette changes under a half-finished
// pick.
void CEditorDlg::OnSwatch(int id, int code) {
  ReleaseSwatches(id);
  const editor::PickTarget target = editor::PickTargetOfControl(id);
  if (code == QN_SWATCH_PRESSED) {
    EnableItem(ID_UNDO, false);
    EnableItem(ID_REDO, false);
    DisablePaletteCommands();
    m_image->SetTool(ID_TOOL_PICK);
    m_tool = ID_TOOL_PICK;
    // Keeps the transparent index from before the pick for the undo step on release. It must come
    // before PickTargetIndex, which reads the target set here.
    m_pick.Enter(target, m_transparentShown);
    CheckToolButton(0);
    // Clears any multiple selection first, so that only the swatch's own entry ends up selected.
    m_paletteWnd->SetCurSel(-1);
    const int index = PickTargetIndex();
    if (index >= 0) m_paletteWnd->SetCurSel(index);
    ShowColorReadout();
  } else if (code == QN_SWATCH_RELEASED) {
    // The picks themselves record nothing, so a whole pick makes one step. If the transparent
    // index was 5 and the user tries 9 and then 12, the step recorded here holds 5.
    if (m_pick.Leave(target))
      m_image->RecordStep(image::TransparentIndexStep{.picked = true, .index = m_pick.TransparentBefore()});
    m_tool = ID_TOOL_PEN;
    m_image->SetTool(ID_TOOL_PEN);
    CheckToolButton(ID_TOOL_PEN);
    // After RecordStep, so that Undo comes on for the step just made.
    UpdateUndoButtons();
    ApplyPaletteCommandRules();
  }
}

// Sends the index to the swatch being picked. The transparent one changes the frame and marks the
// document; the other two change only drawing colours.
void CEditorDlg::AssignPickedIndex(int index) {
  switch (m_pick.Target()) {
    case editor::PickTarget::Transparent: SetTransparentIndex(index); break;
    case editor::PickTarget::Foreground: SetForegroundIndex(index); break;
    case editor::PickTarget::Background: SetBackgroundIndex(index); break;
    case editor::PickTarget::None: break;
  }
}

// While picking, a palette selection assigns an index; otherwise it only refreshes the colour
// readout and the commands that depend on the selection.
void CEditorDlg::OnPaletteSelection() {
  if (m_pick.Active()) {
    const int count = m_paletteWnd->GetSelCount();
    int index = -1;
    // The index counts only when exactly one entry is selected and was really read; otherwise it
    // goes back to -1.
    if (count != 1 || m_paletteWnd->GetSelItems(1, &index) != 1) index = -1;
    // A negative answer means there is nothing to assign, and the target keeps its index.
    const int chosen = editor::PickMode::SelectionToAssign(count, index, PickTargetIndex());
    if (chosen >= 0) AssignPickedIndex(chosen);
    ShowColorReadout();
    DisablePaletteCommands();
    return;
  }
  ShowColorReadout();
  ApplyPaletteCommandRules();
}

// Takes the index from a click in the image and selects it in the palette too. A late notification
// after pick mode has ended is ignored.
void CEditorDlg::OnPicked() {
  if (!m_pick.Active()) return;
  const int index = m_image->PickedIndex();
  m_paletteWnd->SetCurSel(-1);
  AssignPickedIndex(index);
  m_paletteWnd->SetCurSel(index);
  ShowColorReadout();
  DisablePaletteCommands();
}

void CEditorDlg::OnSimilarityChanged() {
  if (!m_ready || m_settingNumbers) return;
  const editor::IndexInput input = editor::ParseIndexText(GetItemText(IDC_SIMILARITY), 255);
  m_ready = false;  // the box is written below: its own change must not come back here
  if (!input.valid) {
    // Leaves the wrong text visible for a moment before the stored value replaces it; m_ready is
    // off, so edits handled during the pause are ignored.
    base::PumpFor(1000, false);
    SetItemInt(IDC_SIMILARITY, base::Settings().Similarity());
  } else {
    if (input.replaceText) SetItemInt(IDC_SIMILARITY, input.value);
    base::Settings().SetSimilarity(input.value);
  }
  // Read back from the settings, so good and bad input alike end with the image window on the
  // stored value.
  m_image->SetSimilarity(base::Settings().Similarity());
  m_ready = true;
}
