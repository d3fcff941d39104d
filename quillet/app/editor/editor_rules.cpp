/*
 * Pure decisions for the editor window: each function works from its arguments alone and keeps no
 * state, so the caller passes in the current selection and counts.
 */
#include "quillet/app/editor/editor_rules.h"

#include <algorithm>

namespace editor {

QString FrameItemText(int listIndex, const QString& name) {
  return QStringLiteral("%1: %2").arg(listIndex).arg(name).left(31);
}

int PreviousItem(int selected, int count) { return (selected < 0 || count < 2) ? 0 : std::max(0, selected - 1); }

// Clamps to the last item: with count 5, selected 1 gives 2 and selected 3 gives 4. Without a
// selection it goes to the last item, where PreviousItem goes to the first.
int NextItem(int selected, int count) {
  if (selected < 0 || selected >= count - 2) return count - 1;
  return selected + 1;
}

bool PreviousEnabled(int selected, int count) { return selected >= 0 && count >= 2 && selected > 0; }
bool NextEnabled(int selected, int count) { return selected >= 0 && count >= 2 && selected < count - 1; }

bool NeedsPaletteRebuild(bool force, bool haveShown, bool shownLocal, bool nextLocal) {
  return force || !haveShown || shownLocal || nextLocal;
}

IndexInput ParseIndexText(const QString& text, int maxValue) {
  IndexInput input;
  const QString t = text.trimmed();
  if (t.isEmpty()) return input;
  for (QChar c : t)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return input;
  bool ok = false;
  const qulonglong v = t.toULongLong(&ok);  // not ok: more digits than 64 bits hold
  input.valid = true;
  // With maxValue 255, "300" gives 255 and replaces the text, while "007" gives 7 and leaves it.
  if (!ok || v > qulonglong(maxValue)) {
    input.value = maxValue;
    input.replaceText = true;
  } else {
    input.value = int(v);
  }
  return input;
}

PaletteCommands PaletteCommandRules(int frameItems, int selected, int entries) {
  PaletteCommands c;
  if (frameItems <= 0) return c;
  c.saveLoad = true;
  c.replace = selected >= 1;
  c.gradientSort = selected >= 2;
  // Removing is off at two entries or fewer, adding at 256.
  c.remove = selected >= 1 && entries > 2;
  c.add = entries < 256;
  return c;
}

}  // namespace editor
