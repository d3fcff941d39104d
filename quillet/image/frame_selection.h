#pragma once
// The frames chosen in the frame list for the commands that take several (delete, duplicate,
// move, reverse, set delay, export). A plain click chooses one frame and makes it the anchor;
// Shift+click or Shift+arrow chooses every frame from the anchor to the one clicked, which is
// then the frame shown. Frames are numbered from 0, as the list's items are.
#include "quillet/document/frame_edits.h"

#include <QString>

class CFrameSelection {
 public:
  // One frame, shown, and the anchor of the next extension.
  void Collapse(int frame);
  // Every frame from the anchor to `frame`; `frame` is shown and the anchor stays.
  void ExtendTo(int frame);
  // After a command that keeps its frames chosen (they may have moved): `frames`, with
  // `shown` among them; the anchor is the end away from the frame shown.
  void Keep(document::FrameRange frames, int shown);

  document::FrameRange Range() const { return m_range; }
  int Shown() const { return m_shown; }
  int Anchor() const { return m_anchor; }
  int Size() const { return m_range.last - m_range.first + 1; }
  bool IsRange() const { return Size() > 1; }
  bool Contains(int frame) const { return frame >= m_range.first && frame <= m_range.last; }

 private:
  document::FrameRange m_range;
  int m_anchor = 0;
  int m_shown = 0;
};

namespace image {

// Where a key takes the frame shown among `count` frames.
enum class FrameStep { kPrevious, kNext, kFirst, kLast };
int StepTarget(int shown, FrameStep step, int count);

// The chosen frames as Set Delay's frames line shows them and frame_ranges.h reads them back:
// from 1, "4" or "3-9".
QString RangeText(document::FrameRange frames);

// Where Move Earlier (-1) or Move Later (+1) takes a block: its new first frame, or -1 when
// it already is at that end.
int MoveTarget(document::FrameRange block, int step, int count);

// `frames` moved by `by` places.
document::FrameRange Shifted(document::FrameRange frames, int by);

}  // namespace image
