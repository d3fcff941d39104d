/*
 * Works out which palette entries are unused or repeated and words the tip for one entry, from
 * counts and colours the caller passes in. Nothing is kept between calls; an element of
 * DuplicateOf's result can go straight to UsageTipText as duplicateOf.
 */
#include "quillet/palette/palette_marks.h"

#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <map>

namespace palette {

std::vector<int> UnusedEntries(const EntryUsage& usage, int count) {
  std::vector<int> out;
  for (int i = 0; i < count && i < 256; ++i)
    if (usage.inPalette[size_t(i)] == 0) out.push_back(i);
  return out;
}

std::vector<int> DuplicateOf(const std::vector<platform::PALETTEENTRY>& entries, int count) {
  std::vector<int> out;
  std::map<uint32_t, int> first;
  for (int i = 0; i < count && i < int(entries.size()); ++i) {
    const auto& e = entries[size_t(i)];
    // emplace leaves an existing key alone, so every repeat points at the first holder: colours A,
    // B, A, A give -1, -1, 0, 0. The entry's flags take no part.
    const auto [it, added] = first.emplace(platform::RGB(e.peRed, e.peGreen, e.peBlue), i);
    out.push_back(added ? -1 : it->second);
  }
  return out;
}

QString UsageTipText(int index, const platform::PALETTEENTRY& color, const EntryUsage& usage, int duplicateOf) {
  const size_t i = size_t(index);
  // Each arg fills the lowest-numbered marker left, so this order must match the string's
  // numbering.
  QString text = QuilletString(quillet::IDS_PALETTE_TIP)
                     .arg(index)
                     .arg(QStringLiteral("#%1%2%3")
                              .arg(color.peRed, 2, 16, QLatin1Char('0'))
                              .arg(color.peGreen, 2, 16, QLatin1Char('0'))
                              .arg(color.peBlue, 2, 16, QLatin1Char('0')))
                     .arg(color.peRed)
                     .arg(color.peGreen)
                     .arg(color.peBlue)
                     .arg(usage.inFrame[i])
                     .arg(usage.inPalette[i])
                     .arg(usage.framesOnPalette);
  // Tests the palette-wide count: an entry missing only from the frame shown is not called unused.
  if (usage.inPalette[i] == 0) text += QLatin1Char('\n') + QuilletString(quillet::IDS_PALETTE_TIP_UNUSED);
  if (duplicateOf >= 0) text += QLatin1Char('\n') + QuilletString(quillet::IDS_PALETTE_TIP_DUPLICATE).arg(duplicateOf);
  return text;
}

}  // namespace palette
