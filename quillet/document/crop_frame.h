#pragma once
// Cropping a frame: a new image node holding the pixels of a rectangle of the old one takes
// the old node's place in the document, and the old node goes back to the caller (the crop
// undo step keeps it).
#include "quillet/base/failure.h"
#include "quillet/document/gif_node.h"

#include <QRect>
#include <memory>
#include <optional>

class CAGDoc;

namespace document {

struct CropResult {
  std::unique_ptr<CGifNode> replaced;  // the old node; null when nothing changed
  std::optional<base::Failure> failure;  // the new node could not be made (message 23007)
};

// `cropRect` is in frame coordinates. It is moved into the logical screen by the frame's
// offset and cut to the frame. Nothing changes for a comment or missing frame, a rectangle
// that leaves nothing of the frame, or a node that cannot be made. On success the document
// is marked modified.
CropResult CropFrame(CAGDoc& doc, CGifNode* frame, const QRect& cropRect);

}  // namespace document
