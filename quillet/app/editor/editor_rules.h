#pragma once
// The main window's decisions that need no window: frame-list texts, Previous/Next, when the
// palette is rebuilt, the similarity box, and which palette commands are enabled.
#include <QString>

namespace editor {

// "%d: %s" with the node's list index and name, cut to 31 characters.
QString FrameItemText(int listIndex, const QString& name);

// Item to select for Previous / Next; `selected` is -1 when nothing is selected.
int PreviousItem(int selected, int count);
int NextItem(int selected, int count);
bool PreviousEnabled(int selected, int count);
bool NextEnabled(int selected, int count);

// Switching between two frames that both use the global palette keeps the palette.
// `haveShown`: a frame is shown now; `shownLocal` / `nextLocal`: it / the next one has a
// local palette.
bool NeedsPaletteRebuild(bool force, bool haveShown, bool shownLocal, bool nextLocal);

// What an index box (the similarity, the transparent index) does with its text: an unsigned
// number of decimal digits above `maxValue` becomes `maxValue`; anything else (empty, a sign,
// letters) is put back to the stored value after a pause.
struct IndexInput {
  bool valid = false;
  int value = 0;             // 0..maxValue when valid
  bool replaceText = false;  // the box shows `value` instead of what was typed
};
IndexInput ParseIndexText(const QString& text, int maxValue);

struct PaletteCommands {
  bool saveLoad = false;      // quillet::ID_PALETTE_SAVE, quillet::ID_PALETTE_LOAD and the palette window
  bool replace = false;       // quillet::ID_PALETTE_REPLACE_COLOR
  bool gradientSort = false;  // quillet::ID_PALETTE_GRADIENT, quillet::ID_PALETTE_SORT
  bool remove = false;        // quillet::ID_PALETTE_DELETE_COLOR
  bool add = false;           // quillet::ID_PALETTE_ADD_COLOR
};
PaletteCommands PaletteCommandRules(int frameItems, int selected, int entries);

}  // namespace editor
