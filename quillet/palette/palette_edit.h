#pragma once
// What the palette commands do to a palette, without a window: the index map that carries
// pixels from an old palette to a new one, deleting and adding entries, and the choices and
// results of loading a palette file. A palette here is always 256 entries; `count` of them
// are in use and the rest are storage (shown again when entries are added).
#include "libs/imaging/cpalette.h"

#include <array>
#include <cstdint>
#include <vector>

namespace palette {

using Entries = std::array<platform::PALETTEENTRY, 256>;
using IndexMap = std::array<uint8_t, 256>;

// The palette object's entries, black behind its own count.
Entries EntriesOf(const platform::CPalette& palette);

// How a new palette differs from the one before the command.
enum class Change {
  None,     // same count, entries unchanged: nothing to store
  Grown,    // more entries, the old ones unchanged: stored, pixels untouched
  Changed,  // some old entry differs, or the palette shrank
};
Change ComparePalettes(const Entries& before, int beforeCount, const Entries& after, int afterCount);

// Whether pixels must move: the palette changed and a remap was asked for, or it shrank.
inline bool PixelsMove(Change change, bool remap, int beforeCount, int afterCount) {
  return change == Change::Changed && (remap || afterCount < beforeCount);
}

// Entries count..255 become copies of entry 0, so that a nearest-colour search (lowest index
// on ties) can never answer an index at or behind the count.
void FillStorageWithFirst(Entries& entries, int count);

// Old index -> new index. With remap every old index below beforeCount goes to the new entry
// nearest to its old colour; without it indices below afterCount keep their number and the
// others go to the nearest colour. Indices at or above beforeCount map to 0 (such pixels index
// nothing). `after` must already have its storage filled with entry 0 (FillStorageWithFirst).
IndexMap BuildIndexMap(const Entries& before, int beforeCount, const Entries& after, int afterCount, bool remap);

// Where each entry of the palette before a command is afterwards: its new index, or -1 when it
// left. Only Delete (entries packed to the front) and Sort (entries reordered) move entries.
using EntryPlaces = std::array<int, 256>;
// Entries below `afterCount` where they were, the rest gone (Add, Replace, Edit, Gradient, Load).
EntryPlaces SamePlaces(int afterCount);

// The map of one frame. Which pixels are transparent is the frame's, not the palette's, so a
// palette shared by frames needs a map per frame: BuildIndexMap, except that no pixel changes
// between transparent and opaque. The frame's transparent entry goes to its own new place
// (with remap where the command put it, without remap its number while that is below
// afterCount), never to an opaque entry of the same colour; when it left, to the entry fewest
// of the frame's opaque pixels land on (the highest on ties). No opaque index lands on that
// place: one that would goes to the nearest other entry. `after` as for BuildIndexMap.
struct FrameMap {
  IndexMap map{};
  int transparent = -1;  // the frame's transparent index afterwards; -1 when it had none
};
FrameMap BuildFrameMap(const Entries& before, int beforeCount, const Entries& after, int afterCount, bool remap,
                       const EntryPlaces& places, int transparent, const uint8_t* pixels, size_t pixelCount);

// Replaces every pixel p by map[p].
void ApplyIndexMap(uint8_t* pixels, size_t count, const IndexMap& map);

// Delete: the selected indices (ascending) leave, at most count - 2 of them (the first ones),
// the rest are packed to the front. Entries behind the new count keep what they held. Returns
// the new count; `places`, when given, says where every entry went.
int DeleteEntries(Entries& entries, int count, const std::vector<int>& selected, EntryPlaces* places = nullptr);

// Add: the free entries and the numbers the Add box offers.
inline int FreeEntries(int count) { return 256 - count; }
inline int AddStart(int count) { return FreeEntries(count) / 2; }
// The typed text as n when it is an integer within 1..free; -1 otherwise.
int ParseAddCount(const char* text, int freeEntries);

// Load Palette: how the file's colours go in.
enum class LoadMode { Nothing, Replace, Merge, Add };
// The box that decides: none, a plain message (OK), or a Yes/No question.
struct LoadChoice {
  enum Box { None, Message, Question } box = None;
  bool withShortFileText = false;     // the main text is IDS_PALETTE_TOO_SMALL
  int textId = 0;                     // the box's (second) text
  LoadMode ifOk = LoadMode::Nothing;  // message: what follows OK; question: what Yes means
  LoadMode ifNo = LoadMode::Nothing;  // question only
};
// partial: some but not all entries selected; room: count < 256; enough: the file has 2 or
// more colours.
LoadChoice ChooseLoad(bool partial, bool room, bool enough);
// Writes the file's colours in as `mode` says; returns the new count.
int ApplyLoad(LoadMode mode, Entries& entries, int count, const std::vector<int>& selected,
              const std::vector<platform::PALETTEENTRY>& fileColors);

// Save Palette: the LOGPALETTE block of the selected entries (ascending) or of all count.
std::vector<uint8_t> PaletteFileBlock(const Entries& entries, int count, const std::vector<int>& selected,
                                      bool selectionOnly);

}  // namespace palette
