/*
 * Tracks a run of chosen frames as a range, a fixed anchor and the frame shown, and works out
 * where keys and block moves lead. Collapse sets the anchor from which ExtendTo later measures.
 */
#include "quillet/image/frame_selection.h"

#include <algorithm>

void CFrameSelection::Collapse(int frame) {
  m_range = {frame, frame};
  m_anchor = m_shown = frame;
}

void CFrameSelection::ExtendTo(int frame) {
  // With the anchor at 5, extending to 2 gives 2..5 with 2 shown.
  m_range = {std::min(m_anchor, frame), std::max(m_anchor, frame)};
  m_shown = frame;
}

void CFrameSelection::Keep(document::FrameRange frames, int shown) {
  m_range = frames;
  m_shown = std::clamp(shown, frames.first, frames.last);
  // The next Shift+click extends from the far end, so the frame shown can be moved past it.
  m_anchor = m_shown == frames.first ? frames.last : frames.first;
}

namespace image {

int StepTarget(int shown, FrameStep step, int count) {
  if (count <= 0) return 0;
  switch (step) {
    case FrameStep::kPrevious: return std::max(0, shown - 1);
    case FrameStep::kNext: return std::min(count - 1, shown + 1);
    case FrameStep::kFirst: return 0;
    case FrameStep::kLast: return count - 1;
  }
  return shown;
}

QString RangeText(document::FrameRange frames) {
  if (frames.first == frames.last) return QString::number(frames.first + 1);
  return QStringLiteral("%1-%2").arg(frames.first + 1).arg(frames.last + 1);
}

int MoveTarget(document::FrameRange block, int step, int count) {
  const int to = block.first + step;
  // The whole block has to fit: 3..5 among 6 frames cannot move by +1, since 5 + 1 reaches the
  // count.
  return to < 0 || block.last + step >= count ? -1 : to;
}

document::FrameRange Shifted(document::FrameRange frames, int by) { return {frames.first + by, frames.last + by}; }

}  // namespace image
