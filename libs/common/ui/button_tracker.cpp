/*
 * Keeps the checked, pressed and inside flags and derives the look from them on request, so no
 * look is stored that could go stale.
 */
#include "libs/common/ui/button_tracker.h"

namespace common {

bool CButtonTracker::Press(bool inside) {
  if (m_pressed || !inside) return false;
  m_pressed = true;
  m_inside = true;
  return true;
}

bool CButtonTracker::Move(bool inside) {
  if (m_inside == inside) return false;
  m_inside = inside;
  return true;
}

// m_inside survives the release, so an unchecked button clicked under the pointer goes from Sunken
// straight to Raised.
bool CButtonTracker::Release(bool* clicked) {
  *clicked = false;
  if (!m_pressed) return false;
  *clicked = m_inside;
  m_pressed = false;
  return true;
}

bool CButtonTracker::Cancel() {
  if (!m_pressed && !m_inside) return false;
  m_pressed = false;
  m_inside = false;
  return true;
}

CButtonTracker::Look CButtonTracker::GetLook() const {
  if (m_checked || (m_pressed && m_inside)) return Look::Sunken;
  if (m_inside && !m_pressed) return Look::Raised;
  return Look::Flat;
}

}  // namespace common
