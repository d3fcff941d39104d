#pragma once
// The document half of the main dialog's undo steps: reading and applying the six File
// Properties values, and putting a saved frame node back in the document's list.
#include "quillet/image/undo_host.h"

#include <memory>

class CAGDoc;
class CGifHdr;
class CGifNode;

FrameProperties ReadFrameProperties(const CGifHdr& header, const CGifNode& frame);
// Applies each value that differs: the infinite-loop flag, the loop count, the offset, the
// delay and the disposal method.
void ApplyFrameProperties(CGifHdr& header, CGifNode& frame, const FrameProperties& values);
// Puts `node` at the list position of `current` and hands back the node that was there;
// null (and `node` dropped) when `current` is not in the document.
std::unique_ptr<CGifNode> SwapDocumentNode(CAGDoc& doc, const CGifNode* current, std::unique_ptr<CGifNode> node);
