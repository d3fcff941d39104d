/*
 * Computes new palettes, and the tables that carry pixels over to them, from values the caller
 * passes in. A command alters an Entries array, ComparePalettes tells how it differs from the old
 * one, and BuildFrameMap turns both palettes and the entries' new places into a table for
 * ApplyIndexMap. FillStorageWithFirst has to run on the new palette before a map is built, because
 * the colour search covers all 256 entries. The loading half is separate: ChooseLoad picks the box
 * and the possible modes, ApplyLoad carries one mode out.
 */
#include "quillet/palette/palette_edit.h"

#include "quillet/resources/quillet_ids.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace palette {

namespace {
// peFlags is left out, so entries that differ only there count as the same colour.
bool SameColor(const platform::PALETTEENTRY& a, const platform::PALETTEENTRY& b) {
  return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}
}  // namespace

Entries EntriesOf(const platform::CPalette& palette) {
  Entries out{};
  palette.GetPaletteEntries(0, 256, out.data());
  return out;
}

Change ComparePalettes(const Entries& before, int beforeCount, const Entries& after, int afterCount) {
  // Testing for a shrunken palette first also keeps the loop below afterCount, so storage entries
  // are never compared as if they were in use.
  if (afterCount < beforeCount) return Change::Changed;
  for (int i = 0; i < beforeCount; ++i)
    if (!SameColor(before[size_t(i)], after[size_t(i)])) return Change::Changed;
  return afterCount == beforeCount ? Change::None : Change::Grown;
}

void FillStorageWithFirst(Entries& entries, int count) {
  // Starting at 1 or later leaves entry 0, the source of the copies, alone even when count is 0.
  for (int i = std::max(count, 1); i < 256; ++i) entries[size_t(i)] = entries[0];
}

IndexMap BuildIndexMap(const Entries& before, int beforeCount, const Entries& after, int afterCount, bool remap) {
  // The search runs over all 256 entries, as the working palette holds them; the copies of
  // entry 0 behind the count lose every tie to entry 0 itself.
  platform::CPalette target;
  target.CreatePalette(std::vector<platform::PALETTEENTRY>(after.begin(), after.end()));
  // The last argument is the number of low indices that keep their number: none with remap, those
  // below afterCount without.
  return imaging::RemapTable(target, before.data(), std::clamp(beforeCount, 0, 256), remap ? 0 : afterCount);
}

EntryPlaces SamePlaces(int afterCount) {
  EntryPlaces places;
  for (int i = 0; i < 256; ++i) places[size_t(i)] = i < afterCount ? i : -1;
  return places;
}

namespace {
// The entry of after[0..count) nearest to `colour` other than `except` (lowest index on
// ties), through the palette's own nearest-colour rule.
uint8_t NearestOtherThan(const Entries& after, int count, const platform::PALETTEENTRY& color, int except) {
  std::vector<platform::PALETTEENTRY> others;
  for (int i = 0; i < count; ++i)
    if (i != except) others.push_back(after[size_t(i)]);
  platform::CPalette search;
  search.CreatePalette(others);
  const int j = std::max(search.GetNearestPaletteIndex(platform::RGB(color.peRed, color.peGreen, color.peBlue)), 0);
  // The search ran on a list without `except`, so results from there on are one too low. With
  // except 3, an answer of 2 stays 2 and an answer of 3 means entry 4.
  return uint8_t(j < except ? j : j + 1);
}

// The entry fewest opaque pixels land on under `map` (the highest on ties): the place that
// costs the fewest colours when a transparent entry that left needs a new one.
int LeastUsedPlace(const IndexMap& map, int count, int transparent, const uint8_t* pixels, size_t pixelCount) {
  std::array<size_t, 256> landing{};
  // Transparent pixels are skipped because they will occupy the chosen place themselves; only the
  // opaque ones would have to move away from it.
  for (size_t i = 0; i < pixelCount; ++i)
    if (pixels[i] != transparent) ++landing[map[pixels[i]]];
  int best = count - 1;
  // Running downwards with a strict comparison keeps the highest index on ties: landings of 2, 0,
  // 0 give place 2.
  for (int i = count - 2; i >= 0; --i)
    if (landing[size_t(i)] < landing[size_t(best)]) best = i;
  return best;
}
}  // namespace

FrameMap BuildFrameMap(const Entries& before, int beforeCount, const Entries& after, int afterCount, bool remap,
                       const EntryPlaces& places, int transparent, const uint8_t* pixels, size_t pixelCount) {
  FrameMap out{BuildIndexMap(before, beforeCount, after, afterCount, remap), -1};
  // With fewer than two entries there is no other entry for opaque pixels to move to, so the plain
  // index map is returned and the frame ends without a transparent index.
  if (transparent < 0 || transparent > 255 || afterCount < 2) return out;
  const bool named = transparent < beforeCount;
  int place = -1;
  if (named && remap) place = places[size_t(transparent)];
  if (named && !remap && transparent < afterCount) place = transparent;
  // Reached with no usable place when the transparent entry was deleted, fell behind the new
  // count, or was never among the entries in use.
  if (place < 0 || place >= afterCount) place = LeastUsedPlace(out.map, afterCount, transparent, pixels, pixelCount);
  // Each opaque index is matched again by its old colour, not by the colour at `place`, so the
  // error of a first match is not added to a second.
  for (int i = 0; i < 256; ++i)
    if (i != transparent && out.map[size_t(i)] == place)
      out.map[size_t(i)] = NearestOtherThan(after, afterCount, before[size_t(i)], place);
  // BuildIndexMap chose by colour and may have sent the transparent index to an opaque twin, so
  // its slot is overwritten here.
  out.map[size_t(transparent)] = uint8_t(place);
  out.transparent = place;
  return out;
}

void ApplyIndexMap(uint8_t* pixels, size_t count, const IndexMap& map) {
  for (size_t i = 0; i < count; ++i) pixels[i] = map[pixels[i]];
}

int DeleteEntries(Entries& entries, int count, const std::vector<int>& selected, EntryPlaces* places) {
  if (places) *places = SamePlaces(count);
  // At least two entries must remain: with 4 in use and 3 selected, k is 2 and the third selected
  // entry stays.
  size_t k = std::min(selected.size(), size_t(std::max(count - 2, 0)));
  if (k == 0) return count;
  std::array<bool, 256> gone{};
  for (size_t n = 0; n < k; ++n)
    if (selected[n] >= 0 && selected[n] < count) gone[size_t(selected[n])] = true;
  int out = 0;
  // Packing in place works because `out` never passes `i`, so no entry is overwritten before it is
  // read. With 5 entries and 1 and 3 selected, places become 0, -1, 1, -1, 2 and the new count is
  // 3.
  for (int i = 0; i < count; ++i) {
    if (places) (*places)[size_t(i)] = gone[size_t(i)] ? -1 : out;
    if (!gone[size_t(i)]) entries[size_t(out++)] = entries[size_t(i)];
  }
  return out;
}

int ParseAddCount(const char* text, int freeEntries) {
  if (!text) return -1;
  while (*text == ' ') ++text;
  if (*text == '\0') return -1;
  char* end = nullptr;
  // strtol stops at the first character that is not part of the number, so "12x" fails the end
  // test below. A number too large for long comes back as the largest long and fails the range
  // test.
  const long n = std::strtol(text, &end, 10);
  while (end && *end == ' ') ++end;
  if (!end || *end != '\0' || n < 1 || n > freeEntries) return -1;
  return int(n);
}

// Replace is offered only when the file has enough colours, since it would leave a palette of just
// those. A partial selection with room gets Merge as a choice only for a file that is too small;
// otherwise the question is Add or Replace.
LoadChoice ChooseLoad(bool partial, bool room, bool enough) {
  using M = LoadMode;
  if (!partial && !room) {
    if (!enough) return {LoadChoice::Message, true, quillet::IDS_REPLACE_FROM_FILE, M::Nothing, M::Nothing};
    return {LoadChoice::None, false, 0, M::Replace, M::Nothing};
  }
  if (!partial) {  // room
    if (!enough) return {LoadChoice::Message, true, quillet::IDS_LOAD_ADDS, M::Add, M::Nothing};
    return {LoadChoice::Question, false, quillet::IDS_LOAD_ADD_OR_REPLACE, M::Add, M::Replace};
  }
  if (!room) {
    if (!enough) return {LoadChoice::Message, true, quillet::IDS_LOAD_REPLACES_SELECTED, M::Merge, M::Nothing};
    return {LoadChoice::Question, false, quillet::IDS_LOAD_MERGE_OR_REPLACE, M::Merge, M::Replace};
  }
  if (!enough) return {LoadChoice::Question, true, quillet::IDS_LOAD_MERGE_OR_ADD, M::Merge, M::Add};
  return {LoadChoice::Question, false, quillet::IDS_LOAD_ADD_OR_REPLACE, M::Add, M::Replace};
}

int ApplyLoad(LoadMode mode, Entries& entries, int count, const std::vector<int>& selected,
              const std::vector<platform::PALETTEENTRY>& fileColors) {
  const int n = int(std::min(fileColors.size(), size_t(256)));
  switch (mode) {
    case LoadMode::Replace: std::copy_n(fileColors.begin(), n, entries.begin()); return n;
    case LoadMode::Merge: {
      // The k-th selected entry takes the k-th file colour; whichever list is longer has its
      // surplus ignored, and the count stays as it was.
      const size_t m = std::min(selected.size(), size_t(n));
      for (size_t k = 0; k < m; ++k)
        if (selected[k] >= 0 && selected[k] < 256) entries[size_t(selected[k])] = fileColors[k];
      return count;
    }
    case LoadMode::Add: {
      // Colours that do not fit are dropped from the end: 250 entries plus a file of 10 gives 256,
      // with the first 6 copied.
      const int newCount = std::min(count + n, 256);
      std::copy_n(fileColors.begin(), newCount - count, entries.begin() + count);
      return newCount;
    }
    case LoadMode::Nothing: break;
  }
  return count;
}

std::vector<uint8_t> PaletteFileBlock(const Entries& entries, int count, const std::vector<int>& selected,
                                      bool selectionOnly) {
  std::vector<platform::PALETTEENTRY> chosen;
  if (selectionOnly) {
    for (int index : selected)
      if (index >= 0 && index < 256) chosen.push_back(entries[size_t(index)]);
  } else {
    chosen.assign(entries.begin(), entries.begin() + std::clamp(count, 0, 256));
  }
  return imaging::MakeLogPalette(chosen.data(), int(chosen.size()));
}

}  // namespace palette
