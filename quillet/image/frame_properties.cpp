/*
 * Exchanges a node of the document's list by position and passes ownership of the displaced node
 * to the caller.
 */
#include "quillet/image/frame_properties.h"

#include "quillet/document/ag_doc.h"

namespace image {

std::unique_ptr<CGifNode> SwapDocumentNode(CAGDoc& doc, const CGifNode* current, std::unique_ptr<CGifNode> node) {
  const int index = doc.IndexOfNode(current);
  if (index < 1) return nullptr;
  return doc.ReplaceNode(index, std::move(node));
}

}  // namespace image
