#pragma once
// The document half of the main dialog's crop undo step: putting a saved frame node back in
// the document's list. (The File Properties values are the document's property snapshot.)
#include "quillet/document/property_snapshot.h"

#include <memory>

class CAGDoc;
class CGifNode;

namespace image {

// Puts `node` at the list position of `current` and hands back the node that was there;
// null (and `node` dropped) when `current` is not in the document.
std::unique_ptr<CGifNode> SwapDocumentNode(CAGDoc& doc, const CGifNode* current, std::unique_ptr<CGifNode> node);

}  // namespace image
