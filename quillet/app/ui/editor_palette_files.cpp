// Save Palette and Load Palette: the working palette to and from palette files (RIFF, JASC,
// GIMP, Adobe colour tables, hex lists; a GIF's colour table for loading).
#include "quillet/app/ui/editor_dlg.h"

#include "libs/common/error_slot.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/messages.h"
#include "quillet/palette/palette_file.h"
#include "quillet/palette/palette_formats.h"
#include "quillet/palette/ui/palette_wnd.h"

using namespace quillet;

// Writes the working palette without changing it, so it needs neither the confirmation nor a
// snapshot.
void CEditorDlg::OnSavePalette() {
  const std::vector<int> selected = SelectedEntries();
  const int k = int(selected.size());
  bool selectionOnly = false;
  // Asked only when the selection is a real part of the palette: with 16 colours, selecting 4
  // asks, while selecting none or all 16 saves everything.
  if (k != 0 && k != m_paletteCount)
    selectionOnly = base::ReportError(this, {.id = IDS_SAVE_SELECTED_COLORS,
                                             .style = win::MB_YESNO | win::MB_ICONQUESTION}) == win::IDYES;
  QString path;
  if (!base::ChooseFile(this, true, base::LoadMessageText(IDS_SAVE_PALETTE_FILE), palette::PaletteSaveFilter(),
                        QStringLiteral("pal"), path, HID_PALETTE_COMMANDS))
    return;
  const std::vector<uint8_t> block =
      palette::PaletteFileBlock(palette::EntriesOf(m_palette), m_paletteCount, selected, selectionOnly);
  // The kind follows the name (a JASC .pal replaced stays JASC); any other name gets the RIFF palette.
  const palette::PaletteFileKind kind = palette::KindForSaving(path).value_or(palette::PaletteFileKind::Riff);
  const files::FileResult written = palette::WriteAnyPaletteFile(path, kind, palette::DataOfBlock(block, m_colorNames));
  if (!written) {
    const QString& reason = written.error().reason;
    // The second line appears only when the failed write gave a reason; an id of 0 leaves it out.
    base::ReportError(this, {.id = IDS_CANNOT_SAVE_PALETTE,
                             .secondId = reason.isEmpty() ? 0 : int(IDS_SYSTEM_REASON),
                             .detail = common::c32GetDLLErrInfo().id,
                             .showCodes = true,
                             .args = {path, reason}});
  }
}

// Reads the file first, then settles how to use it, and writes the working palette only in
// CommitPaletteEdit. Cancelling the file choice, an unreadable file or a refused question
// therefore leaves the palette as it was.
void CEditorDlg::OnLoadPalette() {
  if (!StartPaletteCommand()) return;
  const std::vector<int> selected = SelectedEntries();
  // Selecting all entries counts the same as selecting none: 4 of 16 is partial, 16 of 16 is not.
  const bool partial = !selected.empty() && int(selected.size()) != m_paletteCount;
  const bool room = m_paletteCount < 256;
  QString path;
  if (!base::ChooseFile(this, false, base::LoadMessageText(IDS_CHOOSE_PALETTE_FILE), palette::PaletteOpenFilter(),
                        QStringLiteral("pal"), path, HID_PALETTE_COMMANDS))
    return;
  const palette::PaletteFileRead file = palette::ReadAnyPaletteFile(path);
  if (!file.ok) {
    // The second line says what is wrong with the file, as a sentence of its own.
    QString why = file.problem;
    // The check is needed because an empty string has no first character to change.
    if (!why.isEmpty()) why[0] = why[0].toUpper();
    base::ReportError(this, {.id = IDS_INVALID_PALETTE_FILE,
                             .secondId = IDS_SYSTEM_REASON,
                             .style = win::MB_ICONEXCLAMATION | win::MB_OK,
                             .args = {path, why}});
    return;
  }
  const int fileCount = int(file.data.colors.size());
  // ChooseLoad gets three facts: whether part of the palette is selected, whether it has free
  // slots, and whether the file holds at least two colours. It returns which box to show and the
  // mode for each answer.
  const palette::LoadChoice choice = palette::ChooseLoad(partial, room, fileCount >= 2);
  palette::LoadMode mode = choice.ifOk;
  if (choice.box != palette::LoadChoice::None) {
    // For a short file that message moves to the first line and the choice's own text becomes the
    // second.
    const int main = choice.withShortFileText ? IDS_PALETTE_TOO_SMALL : choice.textId;
    const int second = choice.withShortFileText ? choice.textId : 0;
    const unsigned style = choice.box == palette::LoadChoice::Question ? win::MB_YESNO | win::MB_ICONQUESTION
                                                                       : win::MB_OK | win::MB_ICONEXCLAMATION;
    const int answer = base::ReportError(this, {.id = main, .secondId = second, .style = style, .args = {path}});
    // Only a question can switch to `ifNo`; after a plain notice, or with no box at all, `ifOk`
    // stands.
    if (choice.box == palette::LoadChoice::Question && answer != win::IDYES) mode = choice.ifNo;
  }
  if (mode == palette::LoadMode::Nothing) return;
  palette::Entries entries = palette::EntriesOf(m_palette);
  // Changes `entries` in place and returns the new count, which may differ from the old one.
  const int count = palette::ApplyLoad(mode, entries, m_paletteCount, selected, file.data.colors);
  // Set only once the load is certain; OnSavePalette writes these names out with the colours.
  m_colorNames = palette::NamesOf(file.data);
  // No places are passed, so entries count as keeping their positions, and the old selection is
  // dropped.
  CommitPaletteEdit(entries, count, false);
}
