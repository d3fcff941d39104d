#pragma once
// What the undo list needs from the windows around it. The main dialog implements
// IUndoFrameHost (frame list, transparency controls, document); the edit window implements
// IUndoCanvas (the pixels of the frame it shows and its redrawing).
#include "libs/imaging/imaging_types.h"
#include "quillet/document/property_snapshot.h"

#include <cstdint>
#include <memory>

class CGifNode;
namespace document {
class FrameEdit;
}

namespace image {

class IUndoFrameHost {
 public:
  virtual ~IUndoFrameHost() = default;
  // Position of the current frame in the frame list; -1 when the list holds at most one entry.
  virtual int CurrentFrameNumber() const = 0;
  // Shows frame `frameNumber` as if the user had chosen it in the frame list (the edit
  // window's LoadFrame runs, without resetting the undo list).
  virtual void SwitchToFrame(int frameNumber) = 0;
  virtual void MarkModified() = 0;

  virtual document::FrameProperties ReadFrameProperties() = 0;
  // Applies each value that differs from the current one.
  virtual void ApplyFrameProperties(const document::FrameProperties& values) = 0;

  // The current frame's transparent index as the dialog holds it; -1 when transparency is off.
  virtual int CurrentTransparentIndex() = 0;
  // Transparency on with `index`, or off, as the Transparent check box does.
  virtual void SetTransparency(bool on, int index) = 0;
  virtual void SetTransparentIndex(int index) = 0;

  // Puts `node` in the place of the current frame's node (same list position), points the
  // current frame-list entry at it, shows it, and hands back the node that was there.
  virtual std::unique_ptr<CGifNode> ReplaceCurrentFrameNode(std::unique_ptr<CGifNode> node) = 0;

  // Swaps a frame command's step with the document (FrameEdit::SwapWith), then refills the
  // frame list and shows the frame the step names.
  virtual void SwapFrameEdit(document::FrameEdit& edit) = 0;
};

class IUndoCanvas {
 public:
  virtual ~IUndoCanvas() = default;
  // The current frame's own index array (stride = width), or null without a frame.
  virtual uint8_t* CanvasPixels() = 0;
  virtual int CanvasWidth() const = 0;
  virtual int CanvasHeight() const = 0;
  // Redraws a rectangle given in frame coordinates (right and bottom excluded).
  virtual void RedrawFrameRect(const PixelBox& frameRect) = 0;
  virtual void RedrawAll() = 0;
};

}  // namespace image
