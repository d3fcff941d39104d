/*
 * Reads the frame and loop properties into one value and writes such a value back. Applying takes
 * a fresh snapshot first and calls a setter only where the two differ.
 */
#include "quillet/document/property_snapshot.h"

#include "quillet/document/gif_hdr.h"
#include "quillet/document/gif_node.h"

namespace document {

FrameProperties GetPropertySnapshot(const CGifHdr& header, const CGifNode& frame) {
  FrameProperties p;
  p.disposal = frame.GetDisposal();
  frame.GetOffset(p.left, p.top);
  p.delay = frame.GetDelay();
  p.infiniteLoop = header.IsInfiniteLoop() ? 1 : 0;
  p.loopCount = header.LoopCount();
  return p;
}

void ApplyPropertySnapshot(CGifHdr& header, CGifNode& frame, const FrameProperties& v) {
  const FrameProperties now = GetPropertySnapshot(header, frame);
  if (now.infiniteLoop != v.infiniteLoop) header.SetInfiniteLoop(v.infiniteLoop != 0);
  if (now.loopCount != v.loopCount) {
    int count = v.loopCount;
    header.SetLoopCount(count);
  }
  // The offset has a single setter for both coordinates, so a change in one passes the other along
  // with its value from v.
  if (now.left != v.left || now.top != v.top) frame.SetOffset(v.left, v.top);
  if (now.delay != v.delay) frame.SetDelay(v.delay);
  if (now.disposal != v.disposal) frame.SetDisposal(v.disposal);
}

}  // namespace document
