#pragma once
// Cropping a frame: a new image node holding the pixels of a rectangle of the old one takes
// the old node's place in the document, and the old node goes back to the caller (the crop
// undo step keeps it).
#include <QRect>
#include <memory>

class CAGDoc;
class CGifNode;
class QWidget;

// `cropRect` is in frame coordinates. It is moved into the logical screen by the frame's
// offset and cut to the frame. Null (nothing changed) for a comment or missing frame, a
// rectangle that leaves nothing of the frame, or a node that cannot be made (message 23007,
// owned by `owner`). On success the document is marked modified.
std::unique_ptr<CGifNode> CropFrame(CAGDoc& doc, CGifNode* frame, const QRect& cropRect, QWidget* owner);

// Test seam: the new node cannot be made.
void SetCropFrameAllocFail(bool fail);
