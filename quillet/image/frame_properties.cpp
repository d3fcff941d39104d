/*
 * Copies the six values out of the header and one frame, writes back those that differ, and swaps
 * a node in the document's list.
 */
#include "quillet/image/frame_properties.h"

#include "quillet/document/ag_doc.h"

FrameProperties ReadFrameProperties(const CGifHdr& header, const CGifNode& frame) {
  FrameProperties p;
  p.disposal = frame.GetDisposal();
  frame.GetOffset(p.left, p.top);
  p.delay = frame.GetDelay();
  p.infiniteLoop = header.IsInfiniteLoop() ? 1 : 0;
  p.loopCount = header.LoopCount();
  return p;
}

void ApplyFrameProperties(CGifHdr& header, CGifNode& frame, const FrameProperties& v) {
  // Read in full before the first setter runs, so every comparison is against the state on entry.
  const FrameProperties now = ReadFrameProperties(header, frame);
  if (now.infiniteLoop != v.infiniteLoop) header.SetInfiniteLoop(v.infiniteLoop != 0);
  if (now.loopCount != v.loopCount) {
    int count = v.loopCount;
    header.SetLoopCount(count);
  }
  if (now.left != v.left || now.top != v.top) frame.SetOffset(v.left, v.top);
  if (now.delay != v.delay) frame.SetDelay(v.delay);
  if (now.disposal != v.disposal) frame.SetDisposal(v.disposal);
}

std::unique_ptr<CGifNode> SwapDocumentNode(CAGDoc& doc, const CGifNode* current, std::unique_ptr<CGifNode> node) {
  const int index = doc.IndexOfNode(current);
  // An index of 0 is refused as well as a negative one; node is then destroyed with the parameter.
  if (index < 1) return nullptr;
  return doc.ReplaceNode(index, std::move(node));
}
