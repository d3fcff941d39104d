// The frame list, showing a frame (working palette, picture, transparency controls) and the
// enabling rules.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/app/editor/editor_rules.h"
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/palette/ui/color_wnd.h"
#include "quillet/palette/ui/index_swatch.h"
#include "quillet/palette/ui/palette_wnd.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <cstring>

using namespace quillet;

// Fills the frame list from the document and brings the window to the frame chosen there: working
// palette first, then the picture, then the controls that depend on both. The list is the link
// between the two sides, since each item carries a raw pointer to its node, so the list must be
// refilled or the item's data replaced when nodes change. Showing a frame sets the current node
// and the palette count, and the transparency, read-out and enabling code reads these afterwards.
// The enabling rules can be run at any time, also with an empty list, and mostly go by the number
// of items rather than by whether a document exists.
Q_DECLARE_METATYPE(CGifNode*)

void CEditorDlg::FillFrameList() {
  m_frames->clear();
  if (!m_doc) return;
  // Entry 0 is skipped and so are nodes that are not images, so an item's position is not its node
  // index. If node 2 is no image, node 3 becomes item 1 when node 1 is one. Go through the item's
  // data to reach the node.
  for (int index = 1; index < m_doc->GetListSize(); ++index) {
    CGifNode* node = m_doc->GetNode(index);
    if (!node || !node->IsImage()) continue;
    m_frames->addItem(editor::FrameItemText(index, node->GetName()), QVariant::fromValue(node));
  }
}

// Null for an item out of range, which covers the -1 a combo box reports when nothing is current.
static CGifNode* NodeOfItem(const QComboBox* list, int item) {
  if (item < 0 || item >= list->count()) return nullptr;
  return list->itemData(item).value<CGifNode*>();
}

// Needs m_doc and m_frame set. A local palette wins over the header's global one. On failure the
// palette window and the count keep their earlier values, and ShowFrame stops there.
bool CEditorDlg::RebuildWorkingPalette() {
  const document::PaletteBlock* local = m_frame->GetLocalPalette();
  const document::PaletteBlock* block = local ? local : m_doc->GetHeader()->GetPalette();
  const int count = local ? local->count : m_doc->GetHeader()->ColorCount();
  SetItemText(IDC_PALETTE_TYPE, QuilletString(local ? IDS_LOCAL_PALETTE : IDS_GLOBAL_PALETTE));
  std::vector<platform::PALETTEENTRY> entries(256);
  // All 256 entries are copied whatever the count, so the working palette also holds what lies
  // behind the entries in use; m_paletteCount is the limit to check an index against.
  if (block) std::memcpy(entries.data(), block->entries, sizeof(platform::PALETTEENTRY) * 256);
  if (!block || !m_palette.CreatePalette(entries)) {
    base::ReportError(this, {.id = IDS_CANNOT_CREATE_PALETTE});
    return false;
  }
  m_paletteCount = std::clamp(count, 0, 256);
  m_paletteWnd->SetPalette(m_paletteCount, &m_palette, false);
  return true;
}

void CEditorDlg::ShowFrame(int item, bool forceRebuild) {
  CGifNode* node = NodeOfItem(m_frames, item);
  if (!m_doc || !node) return;
  ResetTool();
  // Decided before the two members below are overwritten, because it needs what was noted of the
  // previous frame. That frame's node may already be deleted, so m_frame is only compared with
  // null here.
  const bool rebuild = editor::NeedsPaletteRebuild(forceRebuild, m_frame != nullptr, m_shownHasLocal,
                                                   node->GetLocalPalette() != nullptr);
  m_frame = node;
  m_shownHasLocal = node->GetLocalPalette() != nullptr;
  if (rebuild && !RebuildWorkingPalette()) return;
  int width = 0, height = 0;
  m_frame->GetSize(width, height);
  m_image->SetFrameNode(m_frame);
  if (!m_image->LoadFrame(0x41, m_frame->GetPixels(), width, height, &m_palette, forceRebuild)) {
    base::ReportError(this, {.id = IDS_CANNOT_EDIT_IMAGE});
    return;
  }
  CheckToolButton(m_tool);
  // Frames that go on using the same working palette keep the chosen foreground and background; a
  // rebuilt one resets them. With a local palette of 16 colours the background becomes entry 15,
  // with the global one it is the header's.
  if (rebuild) {
    const bool local = m_frame->GetLocalPalette() != nullptr;
    m_foreground = 0;
    m_background = local ? m_paletteCount - 1 : m_doc->GetHeader()->Background();
    for (CIndexSwatch* swatch : {m_fgSwatch, m_bgSwatch, m_trSwatch}) swatch->SetPalette(&m_palette, 256);
    SetForegroundIndex(m_foreground);
    SetBackgroundIndex(m_background);
  }
  ApplyPaletteCommandRules();
  m_image->viewport()->update();
  // Has to follow the palette rebuild, as it limits the index by m_paletteCount.
  ShowTransparency();
  if (m_frames->currentIndex() != item) m_frames->setCurrentIndex(item);
  UpdateFrameButtons();
  ShowColorReadout();
}

void CEditorDlg::ShowTransparency() {
  int transparent = m_frame ? m_frame->GetTransparentIndex() : -1;
  // With 16 colours an index of 20 becomes 15. The test on the count keeps an empty palette from
  // giving -1, and -1 for "no frame" never gets in here, so m_frame is valid inside.
  if (transparent >= m_paletteCount && m_paletteCount > 0) {
    // An index behind the palette names no colour (the swatch would paint storage): the
    // edit's rule limits it to the last entry, and the document has changed.
    transparent = m_paletteCount - 1;
    m_frame->SetTransparentIndex(transparent);
    MarkModified();
  }
  m_settingNumbers = true;
  CheckItem(IDC_TRANSPARENT, transparent >= 0);
  EnableItem(IDC_TRANSPARENT_INDEX, transparent >= 0);
  EnableItem(IDC_TRANSPARENT_SPIN, transparent >= 0);
  if (transparent >= 0) SetItemInt(IDC_TRANSPARENT_INDEX, transparent);
  else SetItemText(IDC_TRANSPARENT_INDEX, QString());
  m_settingNumbers = false;
  m_trSwatch->SetIndex(transparent);
  m_trSwatch->Show(transparent >= 0);
  m_transparentShown = transparent;
  m_image->SetTransparentIndex(transparent);
  SetSpinRange(IDC_TRANSPARENT_SPIN, 0, std::max(0, m_paletteCount - 1));
  // The same index means the same colour only in frames that share the global palette, so a frame
  // with its own palette does not offer this.
  EnableItem(ID_APPLY_TRANSPARENT_TO_ALL, m_frame && !m_frame->GetLocalPalette() && transparent >= 0);
}

void CEditorDlg::ShowNodeAtCurrent(CGifNode* node) {
  const int item = m_frames->currentIndex();
  if (item < 0 || !node) return;
  // Comes before ShowFrame, which takes the node from the item's data and would otherwise pick up
  // the replaced one.
  m_frames->setItemData(item, QVariant::fromValue(node));
  // The item names the node now in that place (a crop's is "Crop of ..."), as a save writes it.
  if (m_doc) m_frames->setItemText(item, editor::FrameItemText(m_doc->IndexOfNode(node), node->GetName()));
  ShowFrame(item, false);  // the old node may be gone: only what was noted of it counts
  update();
}

void CEditorDlg::OnPreviousFrame() {
  const int item = editor::PreviousItem(m_frames->currentIndex(), m_frames->count());
  m_frames->setCurrentIndex(item);
  ShowFrame(item, false);
}

void CEditorDlg::OnNextFrame() {
  const int item = editor::NextItem(m_frames->currentIndex(), m_frames->count());
  // On an empty list ShowFrame finds no node and returns without touching anything.
  m_frames->setCurrentIndex(item);
  ShowFrame(item, false);
}

void CEditorDlg::UpdateFrameButtons() {
  const int selected = m_frames->currentIndex(), count = m_frames->count();
  EnableItem(ID_PREVIOUS_FRAME, editor::PreviousEnabled(selected, count));
  EnableItem(ID_NEXT_FRAME, editor::NextEnabled(selected, count));
}

// The R, G, B read-out and the colour swatch follow a single selected entry.
void CEditorDlg::ShowColorReadout() {
  const bool one = m_frames->count() > 0 && m_paletteWnd->GetSelCount() == 1;
  int index = -1;
  // Asks for one entry at most; index stays -1 if none is delivered, and the range test below then
  // blanks the read-out.
  if (one) m_paletteWnd->GetSelItems(1, &index);
  if (one && index >= 0 && index < m_palette.GetEntryCount()) {
    const platform::PALETTEENTRY e = m_palette.Entries()[size_t(index)];
    SetItemInt(IDC_RED, e.peRed);
    SetItemInt(IDC_GREEN, e.peGreen);
    SetItemInt(IDC_BLUE, e.peBlue);
    m_colorWnd->SetColor(platform::RGB(e.peRed, e.peGreen, e.peBlue), true);
  } else {
    // Without a single selection there is no colour to read: numbers kept from an earlier
    // one would be taken for this palette's.
    for (int id : {IDC_RED, IDC_GREEN, IDC_BLUE}) SetItemText(id, QString());
  }
  for (int id : {IDC_RED_LABEL, IDC_RED, IDC_GREEN, IDC_GREEN_LABEL, IDC_BLUE, IDC_BLUE_LABEL}) EnableItem(id, one);
  EnableItem(IDC_COLOR_SWATCH, one);
}

void CEditorDlg::ApplyPaletteCommandRules() {
  const editor::PaletteCommands rules =
      editor::PaletteCommandRules(m_frames->count(), m_paletteWnd->GetSelCount(), m_paletteCount);
  EnableItem(IDC_PALETTE, rules.saveLoad);
  EnableItem(ID_PALETTE_SAVE, rules.saveLoad);
  EnableItem(ID_PALETTE_LOAD, rules.saveLoad);
  EnableItem(ID_PALETTE_REPLACE_COLOR, rules.replace);
  EnableItem(ID_PALETTE_GRADIENT, rules.gradientSort);
  EnableItem(ID_PALETTE_SORT, rules.gradientSort);
  EnableItem(ID_PALETTE_DELETE_COLOR, rules.remove);
  EnableItem(ID_PALETTE_ADD_COLOR, rules.add);
  SetItemInt(IDC_COLOR_COUNT, m_paletteCount);
  // Only switches the swatch off. Switching it on is left to ShowColorReadout, which knows whether
  // a single entry is selected.
  if (m_frames->count() == 0) EnableItem(IDC_COLOR_SWATCH, false);
}

// Turns the buttons off whatever the rules say, but leaves the palette window itself enabled.
// ApplyPaletteCommandRules sets them by the rules again.
void CEditorDlg::DisablePaletteCommands() {
  for (int id : {ID_PALETTE_SAVE, ID_PALETTE_LOAD, ID_PALETTE_ADD_COLOR, ID_PALETTE_DELETE_COLOR,
                 ID_PALETTE_REPLACE_COLOR, ID_PALETTE_GRADIENT, ID_PALETTE_SORT})
    EnableItem(id, false);
}

void CEditorDlg::RefreshControls() {
  const int n = m_frames->count();
  const bool any = n > 0;
  for (int id : {ID_OPTIMIZE, ID_SAVE_AS, ID_PREVIEW, ID_FILE_PROPERTIES}) EnableItem(id, any);
  EnableItem(IDC_TRANSPARENT, any);
  // These are only disabled here. With frames present their state depends on the frame's
  // transparent index, so enabling them would undo what ShowTransparency set.
  if (!any)
    for (int id :
         IdList{IDC_TRANSPARENT_INDEX, IDC_TRANSPARENT_SPIN, IDC_TRANSPARENT_SWATCH, ID_APPLY_TRANSPARENT_TO_ALL})
      EnableItem(id, false);
  for (int id : {ID_TOOL_PEN, ID_TOOL_ERASER, ID_TOOL_SELECT_FILL, ID_TOOL_CROP, ID_TOOL_FILL, ID_ACTUAL_SIZE,
                 ID_ZOOM_IN, ID_ZOOM_OUT, ID_SWAP_COLORS})
    EnableItem(id, any);
  for (int id : IdList{IDC_FOREGROUND_SWATCH, IDC_BACKGROUND_SWATCH, ID_SWAP_COLORS}) ShowItem(id, any);
  m_fgSwatch->Show(any);
  m_bgSwatch->Show(any);
  UpdateUndoButtons();
  ApplyPaletteCommandRules();
  UpdateFrameButtons();
}
