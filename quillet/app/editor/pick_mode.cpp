/*
 * Tracks which swatch is being picked for and maps swatches to their control ids and back. Enter
 * sets the target, and Leave or Cancel clears it; they differ in whether the caller is told to
 * record an undo step.
 */
#include "quillet/app/editor/pick_mode.h"

#include "quillet/resources/quillet_ids.h"

namespace editor {

PickTarget PickTargetOfControl(int controlId) {
  switch (controlId) {
    case quillet::IDC_TRANSPARENT_SWATCH: return PickTarget::Transparent;
    case quillet::IDC_FOREGROUND_SWATCH: return PickTarget::Foreground;
    case quillet::IDC_BACKGROUND_SWATCH: return PickTarget::Background;
    default: return PickTarget::None;
  }
}

int ControlOfPickTarget(PickTarget target) {
  switch (target) {
    case PickTarget::Transparent: return quillet::IDC_TRANSPARENT_SWATCH;
    case PickTarget::Foreground: return quillet::IDC_FOREGROUND_SWATCH;
    case PickTarget::Background: return quillet::IDC_BACKGROUND_SWATCH;
    case PickTarget::None: break;
  }
  return 0;
}

void PickMode::Enter(PickTarget target, int transparentNow) {
  m_target = target;
  // Other targets leave the remembered index alone, and so does Leave, so the caller can still
  // read it afterwards.
  if (target == PickTarget::Transparent) m_transparentBefore = transparentNow;
}

bool PickMode::Leave(PickTarget released) {
  m_target = PickTarget::None;
  return released == PickTarget::Transparent;
}

bool PickMode::Cancel() {
  const bool was = Active();
  m_target = PickTarget::None;
  return was;
}

int PickMode::SelectionToAssign(int selectedCount, int selectedIndex, int current) {
  // With one entry selected, index 5 and current 3 give 5; index 3 again gives -1.
  return selectedCount == 1 && selectedIndex >= 0 && selectedIndex != current ? selectedIndex : -1;
}

}  // namespace editor
