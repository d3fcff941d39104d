#pragma once
// The editing tools of the image window as a plain object fed with tool points: pen, eraser,
// bucket fill, select & fill and the pick mode, the frame backup that a cancel restores, and
// the undo steps they make. Points are frame coordinates already clamped onto the frame
// (the window maps and clamps them); the window draws what the tools report.
#include "libs/imaging/imaging_types.h"
#include "quillet/image/undo_list.h"
#include "quillet/resources/quillet_ids.h"

#include <cstdint>
#include <vector>

namespace platform {
class CPalette;
}

namespace image {

enum class MouseButton { Left = 1, Right = 2 };

// What the tools tell the window.
class IToolView {
 public:
  virtual ~IToolView() = default;
  // Redraw a frame rectangle (frame coordinates, right and bottom excluded).
  virtual void RedrawFrameRect(const PixelBox& frameRect) = 0;
  // The select & fill rubber band changed (BandRect() tells where, empty: none).
  virtual void BandChanged() = 0;
  virtual void Notify(int code) = 0;
  virtual void MarkModified() = 0;
  // A tool's step failed (the bucket fill, or its undo step): the window says so once.
  virtual void ShowFailure(const base::Failure& failure) = 0;
};

}  // namespace image

class CEditTools {
 public:
  CEditTools(image::IToolView* view, CUndoList* undo);

  // The frame edited in place; false when the backup cannot be allocated.
  bool SetFrame(uint8_t* pixels, int width, int height);
  uint8_t* Pixels() const { return m_pixels; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  void SetTool(int tool) { m_tool = tool; }
  int Tool() const { return m_tool; }
  void SetForeground(uint8_t index) { m_foreground = index; }
  void SetBackground(uint8_t index) { m_background = index; }
  uint8_t Foreground() const { return m_foreground; }
  uint8_t Background() const { return m_background; }
  // The current frame's transparent index as the main dialog holds it; -1 for none.
  void SetTransparentIndex(int index) { m_transparent = index; }
  // Bucket fill reach, 0..255 (0: the seed's colour only).
  void SetSimilarity(int value) { m_similarity = value; }
  void SetPalette(const platform::CPalette* palette) { m_palette = palette; }

  // A press at a frame point (frame coordinates, not clamped). While a button is held, a
  // press of the other one only cancels the drag (and is ignored in pick mode); a press off
  // the frame is ignored. Returns true when a drag began (the window captures the mouse).
  bool Press(image::MouseButton button, ZPoint framePoint);
  // A move during a drag, frame coordinates not clamped: each tool clamps onto the frame
  // (select & fill up to and including the right and bottom edges).
  void Move(ZPoint framePoint);
  void Release(image::MouseButton button);
  // Auto-scroll moved the tool point (already on the frame): the stroke continues to it, the
  // band follows it; pick mode reads nothing.
  void ScrollTo(ZPoint framePoint);
  // Ends any drag without a step, restoring what a stroke changed.
  void CancelDrag();

  int CaptureState() const { return m_capture; }  // 0 none, 1 left held, 2 right held
  bool IsDragging() const { return m_capture != 0; }
  int PickedIndex() const { return m_picked; }
  ZPoint CurrentPoint() const { return m_current; }
  // Select & fill band: the normalised rectangle of press and current point (frame
  // coordinates); empty when no band shows.
  PixelBox BandRect() const;
  // Stroke rectangle in frame coordinates, right and bottom excluded.
  PixelBox StrokeRect() const { return m_stroke; }

  // The tools' own undo step (the kind is the tool) from the fields.
  base::Outcome RecordStep();

 private:
  uint8_t StrokeIndex(image::MouseButton button) const;
  void StrokeTo(ZPoint p);
  void BucketFill(image::MouseButton button, ZPoint p);
  void FinishSelectFill(image::MouseButton button);
  void RestoreStroke();
  void AddStep();
  void ReadPick(ZPoint p, bool always);

  image::IToolView* m_view;
  CUndoList* m_undo;
  const platform::CPalette* m_palette = nullptr;

  uint8_t* m_pixels = nullptr;  // the frame's own array, not owned
  int m_width = 0;
  int m_height = 0;
  std::vector<uint8_t> m_backup;  // the frame as it was at the last press

  int m_tool = quillet::ID_TOOL_PEN;
  int m_capture = 0;
  ZPoint m_previous, m_current;
  PixelBox m_stroke;
  uint8_t m_foreground = 0;
  uint8_t m_background = 0;
  int m_transparent = -1;
  int m_similarity = 0;
  uint8_t m_seedIndex = 0;
  uint8_t m_fillIndex = 0;
  int m_picked = -1;
};
