#pragma once
// The File Properties values of the current frame and the header, as one snapshot: what the
// Properties dialog changes and what its undo step keeps.
class CGifHdr;
class CGifNode;

namespace document {

struct FrameProperties {
  int disposal = 0;  // 0 browser decides, 1 do not remove, 2 to background, 3 to previous
  int left = 0;      // offset in the logical screen, pixels
  int top = 0;
  int delay = 0;         // hundredths of a second, 0..65535
  int infiniteLoop = 0;  // header flag: 1 loops for ever (written as loop count 0)
  int loopCount = 0;     // header repetitions, 0..65535
  bool operator==(const FrameProperties&) const = default;
};

FrameProperties GetPropertySnapshot(const CGifHdr& header, const CGifNode& frame);
// Applies each value that differs from the current one: the infinite-loop flag directly, the
// loop count (clamped to 0..65535), the offset, the delay and the disposal method.
void ApplyPropertySnapshot(CGifHdr& header, CGifNode& frame, const FrameProperties& values);

}  // namespace document
