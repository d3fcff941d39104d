/*
 * Cuts an image frame down to a rectangle by building a whole new node and putting it in the old
 * one's slot. CropFrame checks the frame, turns the rectangle into logical-screen coordinates and
 * lets MakeCroppedNode copy the pixels and settings. The document is touched only once that node
 * is complete, so a failure leaves it as it was, and the replaced node travels back in the result.
 */
#include "quillet/document/crop_frame.h"

#include "libs/common/common_strings.h"
#include "libs/common/format_text.h"
#include "quillet/base/messages.h"
#include "quillet/document/ag_doc.h"
#include "quillet/resources/quillet_ids.h"

#include <cstring>
#include <new>

namespace document {

namespace {

constexpr int kDetailNoNode = 2;

// The new node: the pixels inside `keep` (logical-screen coordinates, inside the frame) and
// everything else of the old frame except its source path.
std::unique_ptr<CGifNode> MakeCroppedNode(const CGifNode& old, const QRect& keep) {
  try {
    const QRect frame = old.GetFrameRect();
    const int w = keep.width(), h = keep.height();
    std::vector<uint8_t> pixels(size_t(w) * size_t(h));
    const uint8_t* src = old.GetPixels();
    // A kept row is a run inside a wider source row. With the frame at (10, 5), 100 wide, and
    // `keep` starting at (12, 8), row 0 is read from offset 3 * 100 + 2 = 302.
    for (int y = 0; y < h; ++y)
      std::memcpy(
          &pixels[size_t(y) * size_t(w)],
          src + size_t(keep.top() - frame.top() + y) * size_t(frame.width()) + size_t(keep.left() - frame.left()),
          size_t(w));
    auto node = std::make_unique<CGifNode>();
    const QString name = common::FormatText(base::LoadMessageText(quillet::IDS_CROP_OF), {old.GetName()});
    if (!node->MakeImage({.width = w,
                          .height = h,
                          .pixels = std::move(pixels),
                          .left = keep.left(),
                          .top = keep.top(),
                          .interlaced = old.IsInterlaced(),
                          .transparent = old.GetTransparentIndex(),
                          .delay = old.GetDelay(),
                          .disposal = old.GetDisposal(),
                          .userInput = old.GetUserInput(),
                          .nameOrPath = name}))
      return nullptr;
    // This has to follow MakeImage, since SetLocalPalette refuses a node that has no image.
    if (const PaletteBlock* local = old.GetLocalPalette()) {
      if (!node->SetLocalPalette(local->count, local->entries)) return nullptr;
    }
    return node;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

CropResult CropFrame(CAGDoc& doc, CGifNode* frame, const QRect& cropRect) {
  // Element 0 of the list is the header, so a frame's index is at least 1.
  if (!frame || !frame->IsImage() || doc.IndexOfNode(frame) < 1) return {};
  const QRect frameRect = frame->GetFrameRect();
  // For a frame at (10, 0), 20 wide and 40 high, a 20 by 20 crop at (5, 5) moves to (15, 5) and is
  // cut to 15 wide.
  const QRect keep = cropRect.translated(frameRect.topLeft()).intersected(frameRect);
  // Nothing of the frame would be left: the frame stays as it is and no step is made.
  if (keep.isEmpty()) return {};
  std::unique_ptr<CGifNode> node = doc.CropAllocFails() ? nullptr : MakeCroppedNode(*frame, keep);
  if (!node) {
    return {nullptr, base::Failure{.id = quillet::IDS_CANNOT_ADD_IMAGES,
                                   .secondId = common::kStrOutOfMemory,
                                   .module = errloc::kModuleCrop,
                                   .location = errloc::kLocCrop,
                                   .detail = kDetailNoNode}};
  }
  CropResult result{doc.ReplaceNode(doc.IndexOfNode(frame), std::move(node)), std::nullopt};
  doc.SetModifiedFlag(true);
  return result;
}

}  // namespace document
