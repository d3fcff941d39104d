// The palette commands: Add, Delete, Replace, Edit one colour, Sort by and Gradient, and how
// every palette change reaches the pixels and the document. Palette files are in
// editor_palette_files.cpp. What a command does to the palette is decided in quillet/palette,
// what it does to the frames in the document; this file asks the questions and keeps the
// window's controls in step.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/palette_usage.h"
#include "quillet/image/ui/frame_combo.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/image/ui/tool_cursors.h"
#include "quillet/palette/palette_sort.h"
#include "quillet/palette/ui/color_dlg.h"
#include "quillet/palette/ui/color_wnd.h"
#include "quillet/palette/ui/gradient_dlg.h"
#include "quillet/palette/ui/index_swatch.h"
#include "quillet/palette/ui/palette_dialogs.h"
#include "quillet/palette/ui/palette_wnd.h"

using namespace quillet;

namespace {
// Leaves peFlags out, so two entries that differ only in their flags compare as the same colour.
uint32_t ColorOf(const platform::PALETTEENTRY& e) { return platform::RGB(e.peRed, e.peGreen, e.peBlue); }
// Sets peFlags to 0; callers that overwrite an existing entry copy the old flags back themselves.
platform::PALETTEENTRY EntryOf(uint32_t c) {
  return {platform::GetRValue(c), platform::GetGValue(c), platform::GetBValue(c), 0};
}
}  // namespace

// Returns false only for an id it does not know. A known button that cannot act now, for want of a
// document or frame, still counts as handled.
bool CEditorDlg::OnPaletteCommand(int id, int code) {
  // The colour swatch comes before the BN_CLICKED test because it sends its own notification code;
  // OnEditOneColor checks for a document and frame itself.
  if (id == IDC_COLOR_SWATCH) {
    if (code == QN_COLOR_CLICKED) OnEditOneColor();
    return true;
  }
  if (code != win::BN_CLICKED || !m_doc || !m_frame) return true;
  switch (id) {
    case ID_PALETTE_ADD_COLOR: OnAddColors(); break;
    case ID_PALETTE_DELETE_COLOR: OnDeleteColors(); break;
    case ID_PALETTE_REPLACE_COLOR: OnReplaceColor(); break;
    case ID_PALETTE_LOAD: OnLoadPalette(); break;
    case ID_PALETTE_SAVE: OnSavePalette(); break;
    case ID_PALETTE_GRADIENT: OnGradient(); break;
    case ID_PALETTE_SORT: OnSortColors(); break;
    case ID_PALETTE_MARK_UNUSED: m_paletteWnd->SetMarksShown(!m_paletteWnd->MarksShown()); break;
    case ID_PALETTE_SELECT_UNUSED: m_paletteWnd->SelectUnused(); break;
    default: return false;
  }
  return true;
}

// Counts how often palette entries are used in the shown frame and over the frames that share its
// palette. Without a document, or when the shown frame is not found in it, the result stays
// default-built.
palette::EntryUsage CEditorDlg::PaletteUsageShown() const {
  palette::EntryUsage usage;
  if (!m_doc || !m_frame) return usage;
  // The frame's number is found by comparing pointers; the loop stops at the first match, and -1
  // means none.
  int shown = -1;
  for (int f = 0; f < m_doc->GetFrameCount() && shown < 0; ++f)
    if (m_doc->GetFrame(f) == m_frame) shown = f;
  if (shown < 0) return usage;
  const document::PaletteUsage counted = document::UsageOfFramePalette(*m_doc, shown);
  usage.inPalette = counted.total;
  usage.framesOnPalette = int(counted.frames.size());
  // `frames` and `perFrame` run in parallel, so the position of the shown frame in one picks its
  // counts in the other.
  for (size_t i = 0; i < counted.frames.size(); ++i)
    if (counted.frames[i] == shown) usage.inFrame = counted.perFrame[i];
  return usage;
}

// The buffer is sized from the selection count, with a negative answer taken as 0, and then cut to
// the number of items really delivered.
std::vector<int> CEditorDlg::SelectedEntries() const {
  std::vector<int> selected(size_t(std::max(m_paletteWnd->GetSelCount(), 0)));
  selected.resize(size_t(m_paletteWnd->GetSelItems(int(selected.size()), selected.data())));
  return selected;
}

// Writes all 256 slots, not just the first `count`, so the colours behind the count survive and
// Add can bring them back.
void CEditorDlg::SetWorkingEntries(const palette::Entries& entries, int count) {
  m_palette.SetPaletteEntries(0, 256, entries.data());
  m_paletteCount = count;
}

// The common end of the commands that edit a copy of the entries. The snapshot must already be
// taken, because ApplyPaletteChange compares against it. `places` is indexed by an entry's old
// position and gives its new one; when it is left out, every entry counts as staying where it was.
void CEditorDlg::CommitPaletteEdit(const palette::Entries& entries, int count, bool keepSelection,
                                   const std::optional<palette::EntryPlaces>& places) {
  SetWorkingEntries(entries, count);
  ApplyPaletteCommandRules();
  m_paletteWnd->SetPalette(m_paletteCount, &m_palette, keepSelection);
  ApplyPaletteChange(true, places.value_or(palette::SamePlaces(count)));
  EndPaletteCommand();
}

// The choice about showing the question again is stored only on OK; cancelling leaves the setting
// as it was.
bool CEditorDlg::ConfirmPaletteCommand() {
  if (!base::Settings().ConfirmPaletteOperations()) return true;
  CConfirmPaletteDlg dialog(true, this);
  if (dialog.DoModal() != win::IDOK) return false;
  base::Settings().SetConfirmPaletteOperations(dialog.ShowNextTime());
  return true;
}

// Takes the snapshot of entries and count that ApplyPaletteChange later compares with. It has to
// run before the working palette is written, otherwise old and new would look the same and the
// document would not be updated.
bool CEditorDlg::StartPaletteCommand() {
  if (!ConfirmPaletteCommand()) return false;
  m_snapshot = palette::EntriesOf(m_palette);
  m_snapshotCount = m_paletteCount;
  return true;
}

// The working palette and count have been written and the palette window has them; now the
// pixels, the document, the swatches and the transparency controls follow.
void CEditorDlg::ApplyPaletteChange(bool askRemap, const palette::EntryPlaces& places) {
  // A frame with its own palette changes only that one; otherwise the global palette changes. The
  // same flag picks the question's wording.
  const bool local = m_frame->GetLocalPalette() != nullptr;
  bool remap = false;
  if (askRemap)
    remap = base::ReportError(this, {.id = local ? IDS_PALETTE_CHANGED : IDS_GLOBAL_PALETTE_CHANGED,
                                     .secondId = IDS_REMAP_QUESTION,
                                     .style = win::MB_YESNO | win::MB_ICONQUESTION}) == win::IDYES;
  palette::Entries working = palette::EntriesOf(m_palette);
  const palette::Change change = palette::ComparePalettes(m_snapshot, m_snapshotCount, working, m_paletteCount);
  // With nothing different from the snapshot, the document and swatches are left alone, whatever
  // was answered above.
  if (change == palette::Change::None) return;
  if (palette::PixelsMove(change, remap, m_snapshotCount, m_paletteCount)) {
    // Behind the count the working palette holds copies of entry 0, as the stored one does.
    palette::FillStorageWithFirst(working, m_paletteCount);
    m_palette.SetPaletteEntries(0, 256, working.data());
  }
  // The document remaps every frame on this palette, this one too (the window shows its
  // pixels), each keeping its transparent pixels transparent, and moves their transparent
  // indices with them.
  const platform::PALETTEENTRY* entries = m_palette.Entries().data();
  // The index is passed along with the palette because ApplyLocalPalette works on one frame, while
  // the global call needs no frame number.
  const int current = m_frames->currentIndex();  // frame-list items are the frames in order
  if (local) m_doc->ApplyLocalPalette(current, m_paletteCount, entries, m_frame->GetLocalPalette(), remap, places);
  else m_doc->ApplyGlobalPalette(m_paletteCount, entries, remap, places);

  m_trSwatch->FollowPalette(&m_palette, m_paletteCount);
  // FollowPalette returns the index the swatch ends up with; passing it through the setters keeps
  // the dialog's member and the image window on that same index.
  SetBackgroundIndex(m_bgSwatch->FollowPalette(&m_palette, m_paletteCount));
  SetForegroundIndex(m_fgSwatch->FollowPalette(&m_palette, m_paletteCount));
  ShowTransparency();
  m_image->viewport()->update();
}

// Run last in a palette command, after the pixels and document have changed. When ResetUndo
// returns false, both buttons are switched off without asking the image window what is available.
void CEditorDlg::EndPaletteCommand() {
  if (m_image->ResetUndo()) {
    UpdateUndoButtons();
  } else {
    EnableItem(ID_UNDO, false);
    EnableItem(ID_REDO, false);
  }
}

void CEditorDlg::OnAddColors() {
  // A full palette stops here, after the confirmation but before any change.
  if (!StartPaletteCommand() || m_paletteCount >= 256) return;
  const int free = palette::FreeEntries(m_paletteCount);
  int n = 1;
  // With a single free entry there is nothing to choose, so one colour is added without the
  // dialog.
  if (free > 1) {
    CAddColorsDlg dialog(free, this);
    if (dialog.DoModal() != win::IDOK) return;
    n = dialog.Count();
  }
  // Only the count grows; no entry is written. With 16 colours and n = 4, slots 16 to 19 become
  // visible with whatever they hold. The new count differs from the snapshot's, which is how
  // ApplyPaletteChange sees the edit.
  m_paletteCount = std::min(m_paletteCount + n, 256);  // the storage behind the count shows again
  ApplyPaletteCommandRules();
  m_paletteWnd->SetPalette(m_paletteCount, &m_palette, true);
  ApplyPaletteChange(true, palette::SamePlaces(m_paletteCount));
  EndPaletteCommand();
}

// DeleteEntries closes up the copied entries and fills `places`, which the document needs to
// follow colours to their new positions. The selection is dropped, since its indices no longer
// mean the same colours.
void CEditorDlg::OnDeleteColors() {
  if (!StartPaletteCommand()) return;
  const std::vector<int> selected = SelectedEntries();
  if (selected.empty()) return;
  palette::Entries entries = palette::EntriesOf(m_palette);
  palette::EntryPlaces places;
  const int count = palette::DeleteEntries(entries, m_paletteCount, selected, &places);
  CommitPaletteEdit(entries, count, false, places);
}

void CEditorDlg::OnReplaceColor() {
  if (!StartPaletteCommand()) return;
  const std::vector<int> selected = SelectedEntries();
  if (selected.empty()) return;
  palette::Entries entries = palette::EntriesOf(m_palette);
  // The chooser starts from the first selected colour, but the colour chosen goes to every
  // selected entry.
  CColorDlg chooser(ColorOf(entries[size_t(selected.front())]), CC_RGBINIT | CC_FULLOPEN, this);
  if (chooser.DoModal() != win::IDOK) return;
  const platform::PALETTEENTRY chosen = EntryOf(chooser.GetColor());
  bool changed = false;
  for (int index : selected) {
    platform::PALETTEENTRY& e = entries[size_t(index)];
    // Entries that already have the chosen colour are skipped, so `changed` stays false when the
    // whole selection matches.
    if (ColorOf(e) == ColorOf(chosen)) continue;
    e = {chosen.peRed, chosen.peGreen, chosen.peBlue, e.peFlags};
    changed = true;
  }
  if (!changed) return;  // nothing asked, and the undo list stays
  CommitPaletteEdit(entries, m_paletteCount, true);
}

// Gives the selected entry the colour from the colour window. It does not use StartPaletteCommand,
// because a refusal has to put the colour window back to the palette's colour first.
void CEditorDlg::OnEditOneColor() {
  if (!m_doc || !m_frame) return;
  const std::vector<int> selected = SelectedEntries();
  const int k = selected.empty() ? -1 : selected.front();
  // With any selection other than one entry the confirmation is not even asked. The window then
  // goes back to the first selected colour, or just repaints when nothing is selected.
  if (selected.size() != 1 || !ConfirmPaletteCommand()) {
    if (k >= 0) m_colorWnd->SetColor(ColorOf(m_palette.Entries()[size_t(k)]), true);
    else m_colorWnd->update();
    return;
  }
  // Taken here by hand, before SetWorkingEntries, for the comparison in ApplyPaletteChange.
  m_snapshot = palette::EntriesOf(m_palette);
  m_snapshotCount = m_paletteCount;
  palette::Entries entries = m_snapshot;
  const platform::PALETTEENTRY chosen = EntryOf(m_colorWnd->GetColor());
  entries[size_t(k)] = {chosen.peRed, chosen.peGreen, chosen.peBlue, entries[size_t(k)].peFlags};
  SetWorkingEntries(entries, m_paletteCount);
  ShowColorReadout();
  m_paletteWnd->SetPalette(m_paletteCount, &m_palette, true);
  ApplyPaletteChange(false, palette::SamePlaces(m_paletteCount));  // no question: the pixels keep their indices
  // Before EndPaletteCommand, because ResetTool refreshes Undo and Redo when it ends pick mode,
  // and EndPaletteCommand must have the last word on them.
  if (m_pick.Active()) ResetTool();
  EndPaletteCommand();
  RefreshControls();
}

// Sorts only the selected colours among the slots they already occupy; unselected entries stay
// put.
void CEditorDlg::OnSortColors() {
  if (!StartPaletteCommand()) return;
  const std::vector<int> selected = SelectedEntries();
  if (selected.size() < 2) return;
  CSortByDlg dialog(m_sortKey, this);
  if (dialog.DoModal() != win::IDOK) return;
  m_sortKey = dialog.Key();
  palette::Entries entries = palette::EntriesOf(m_palette);
  // The loop below overwrites `entries` as it goes, so the colours must be read from an untouched
  // copy.
  const palette::Entries before = entries;
  std::vector<platform::PALETTEENTRY> colors;
  for (int index : selected) colors.push_back(entries[size_t(index)]);
  const std::vector<size_t> order = palette::SortOrder(colors, m_sortKey);
  palette::EntryPlaces places = palette::SamePlaces(m_paletteCount);
  for (size_t k = 0; k < selected.size(); ++k) {
    // order[k] is the position within `selected` of the colour that goes to the k-th selected
    // slot. With `selected` {2, 5, 7} and `order` {2, 0, 1}, slot 2 gets old colour 7, slot 5 gets
    // 2 and slot 7 gets 5; `places` records the reverse view: 7 to 2, 2 to 5, 5 to 7.
    entries[size_t(selected[k])] = before[size_t(selected[order[k]])];
    places[size_t(selected[order[k]])] = selected[k];
  }
  CommitPaletteEdit(entries, m_paletteCount, true, places);
}

// Fills the selected slots with a ramp of as many colours as are selected, in selection order. The
// dialog starts from the first and last selected colours, and at least two are needed. No places
// are passed, because colours are replaced and not moved.
void CEditorDlg::OnGradient() {
  if (!StartPaletteCommand()) return;
  const std::vector<int> selected = SelectedEntries();
  if (selected.size() < 2) return;
  palette::Entries entries = palette::EntriesOf(m_palette);
  CGradientDlg dialog(ColorOf(entries[size_t(selected.front())]), ColorOf(entries[size_t(selected.back())]), this);
  dialog.SetSwatchCursor(image::ToolCursor(IDCUR_PICK));
  if (dialog.DoModal() != win::IDOK) return;
  const std::vector<platform::PALETTEENTRY> ramp =
      palette::GradientRamp(EntryOf(dialog.From()), EntryOf(dialog.To()), int(selected.size()));
  for (size_t k = 0; k < selected.size(); ++k) entries[size_t(selected[k])] = ramp[k];
  CommitPaletteEdit(entries, m_paletteCount, true);
}
