#pragma once
// The frame commands: delete, duplicate, move, reverse, retime, insert. Each changes the document at
// once and hands back a FrameEdit, the one undo step that brings the other side back: the
// node order of before, the nodes it removed (or added, after an undo), the delays it changed.
// The editor's menu and quillet-cli's `frames` both run these; frames are numbered from 0
// here, and the texts users type are parsed by frame_ranges.h.
#include <memory>
#include <utility>
#include <vector>

class CAGDoc;
class CGifNode;

namespace document {

struct FrameRange {
  int first = 0;  // frame numbers from 0, both included
  int last = 0;
  bool operator==(const FrameRange&) const = default;
};

// A retiming: the delay set, added to or scaled, then kept to the GIF's 0..65535.
struct DelayChange {
  enum Kind { kSet, kAdd, kScale };
  Kind kind = kSet;
  int value = 0;        // hundredths of a second: set to, or add (may be negative)
  double factor = 1.0;  // scale
  int Apply(int delay) const;
};

class FrameEdit {
 public:
  // The document takes the order, nodes and delays the edit holds; the edit then holds the
  // ones the document had. Marks the document modified. Returns the frame to show.
  int SwapWith(CAGDoc& doc);

 private:
  friend class FrameEditBuilder;
  bool m_arranges = false;                          // the node order changes
  std::vector<CGifNode*> m_order;                   // list order (list indices 1..n) to bring back
  std::vector<std::unique_ptr<CGifNode>> m_held;    // nodes of m_order that the document lacks
  std::vector<std::pair<CGifNode*, int>> m_delays;  // delays to bring back
  int m_frameHeld = 0;                              // the frame shown with the side the edit holds
  int m_frameOther = 0;                             // the frame shown with the document's side
};

enum class FrameEditError {
  kNone,
  kNoFrames,     // the document has no frame
  kOutOfRange,   // a frame number past the last frame
  kLastFrame,    // the command would delete every frame
  kOutOfMemory,  // a copy could not be made
};

struct FrameEditResult {
  std::unique_ptr<FrameEdit> edit;  // null: nothing changed
  FrameEditError error = FrameEditError::kNone;
  int frameToShow = 0;  // after the command
};

// `current` is the frame the caller shows; the result says which one to show after.
// Deletes every frame in the ranges; refused when that would leave no frame.
FrameEditResult DeleteFrames(CAGDoc& doc, const std::vector<FrameRange>& ranges, int current);
// A copy of `frame` goes right after it and is shown.
FrameEditResult DuplicateFrame(CAGDoc& doc, int frame, int current);
// Copies of the frames in `frames` go right after the last of them, in their order; the copy
// of the frame shown is shown (the first copy when the frame shown is not among them).
FrameEditResult DuplicateFrames(CAGDoc& doc, FrameRange frames, int current);
// Frame `from` becomes frame `to`; the frames between close up. Comments keep their places.
FrameEditResult MoveFrame(CAGDoc& doc, int from, int to, int current);
// The frames in `block`, in their order, move so that the first of them becomes frame `to`;
// the frame shown stays shown at its new place. Comments keep their places.
FrameEditResult MoveFrames(CAGDoc& doc, FrameRange block, int to, int current);
// Each range's frames in the opposite order (no ranges: all frames). Comments keep their places.
FrameEditResult ReverseFrames(CAGDoc& doc, const std::vector<FrameRange>& ranges, int current);
// `nodes` (image nodes) go in before frame `position`, or after the last frame when it is the
// frame count; the first of them is shown.
FrameEditResult InsertFrames(CAGDoc& doc, int position, std::vector<std::unique_ptr<CGifNode>> nodes, int current);
// The delay of every frame in the ranges changed (no ranges: all frames).
FrameEditResult SetFrameDelays(CAGDoc& doc, const std::vector<FrameRange>& ranges, const DelayChange& change,
                               int current);

}  // namespace document
