#pragma once
// The undo list: a ring of 200 fixed 40-byte records and a temporary file ("fdu..." in the
// temporary folder) holding the pixel data of the pixel steps, so that memory does not grow
// with the size of the edits. A step's data is its rectangle's rows, top to bottom, each
// (right - left) palette indices, nothing between rows.
#include "libs/imaging/imaging_types.h"
#include "quillet/base/failure.h"
#include "quillet/document/frame_edits.h"
#include "quillet/image/undo_host.h"
#include "quillet/image/undo_records.h"
#include "quillet/resources/quillet_ids.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>

namespace image {

constexpr int kUndoSlots = 200;

// A pixel tool's step: the frame before (the whole backup, stride = width) and after (the
// frame's pixels), and the rectangle that changed.
struct PixelStep {
  int kind = quillet::UNDO_PEN;  // UNDO_ERASER, UNDO_PEN, UNDO_SELECT_FILL or UNDO_FILL
  PixelBox rect;                 // frame coordinates, right and bottom excluded, inside the frame
  const uint8_t* before = nullptr;
  const uint8_t* after = nullptr;
  int width = 0;  // row stride of before and after
  int height = 0;
  uint8_t seedIndex = 0;  // fill: the index found at the seed
  uint8_t fillIndex = 0;  // fill and select & fill: the index filled in
};

// Fault injection for tests: file writes and/or reads of the undo file fail.
struct UndoFileFaults {
  bool failWrites = false;
  bool failReads = false;
};

}  // namespace image

class CUndoList {
 public:
  CUndoList(image::IUndoFrameHost* host, image::IUndoCanvas* canvas);
  ~CUndoList();
  CUndoList(const CUndoList&) = delete;
  CUndoList& operator=(const CUndoList&) = delete;

  void SetHost(image::IUndoFrameHost* host) { m_host = host; }
  // Test seams: this list's writes and/or reads of its file fail; the size of its store (0:
  // what the records can address, just under 2 GiB).
  void SetFileFaults(image::UndoFileFaults faults) { m_faults = faults; }
  void SetStoreLimit(int64_t bytes) { m_storeLimit = bytes; }

  // Drops the list and starts an empty one with a new undo file; false when the file cannot
  // be made (the list is then empty and every step fails).
  bool ResetUndo();
  // Drops everything: the ring, the file (removed), crop nodes still held.
  void DeleteList();

  // Pixel steps; fails (quillet::IDS_CANNOT_ADD_UNDO, nothing recorded) when the data cannot be written.
  // The store is used as a ring: when a step's data does not fit behind the newest, the
  // oldest steps make room for it, so the user keeps the newest. A step larger than the
  // whole store cannot be kept: the list starts again after it (the steps before it could
  // not be undone past it), and the first time the outcome says so (IDS_UNDO_STEP_TOO_LARGE).
  base::Outcome RecordStep(const image::PixelStep& step);
  // Value steps of the main dialog (PropertiesStep, TransparencyStep, TransparentIndexStep:
  // the values of before the change); always succeed once the list exists.
  template <image::UndoValueStep Step>
  bool RecordStep(const Step& step) {
    if (!m_ring) return false;
    image::UndoRecord& r = BeginStep(step.Kind());
    step.Write(r);
    FinishStep();
    return true;
  }
  // The frame node a crop replaced; the list owns it from now on.
  bool RecordStep(std::unique_ptr<CGifNode> replacedNode);
  // A frame command (delete, duplicate, move, reverse, delays): the step that brings back the
  // other side; the list owns it from now on.
  bool RecordStep(std::unique_ptr<document::FrameEdit> edit);

  // Not ok without a message when there is nothing to undo or redo; with quillet::IDS_UNDO_FAILED
  // when the step's pixels cannot be read back.
  base::Outcome Undo();
  base::Outcome Redo();

  bool IsUndoAvailable() const { return m_undoAvailable; }
  bool IsRedoAvailable() const { return m_redoAvailable; }

  // Inspection for tests and the main dialog.
  int Top() const { return m_top; }
  int Oldest() const { return m_oldest; }
  int RedoEnd() const { return m_redoEnd; }
  int64_t WritePosition() const { return m_writePos; }
  const image::UndoRecord& Record(int slot) const { return m_ring[size_t(slot)]; }
  const QString& FileName() const { return m_fileName; }
  const CGifNode* CropNode(int slot) const { return m_cropNodes[size_t(slot)].get(); }
  const document::FrameEdit* FrameEditAt(int slot) const { return m_frameEdits[size_t(slot)].get(); }

 private:
  image::UndoRecord& BeginStep(int kind);
  void FinishStep();
  bool WriteBlock(const uint8_t* frame, int stride, const PixelBox& r);
  bool ReadBlock(int64_t pos, const PixelBox& r);
  bool UndoPixels(const image::UndoRecord& rec, bool redo);
  void SwapValues(image::UndoRecord& rec);
  void SwitchFrameFor(const image::UndoRecord& rec);
  void RedrawAfter(const image::UndoRecord& rec, int grow);
  static base::Failure RecordFailure();
  static base::Failure ReadFailure();
  bool WriteFile(const uint8_t* data, size_t size, int64_t pos) const;
  bool ReadFile(uint8_t* data, size_t size, int64_t pos) const;
  int64_t StoreLimit() const;
  // Room for `bytes` of step data: where it goes (behind the newest, or from the start of the
  // store), the oldest steps whose data lies there dropped.
  void MakeRoom(int64_t bytes);
  bool LiveDataOverlaps(int64_t at, int64_t bytes) const;
  void DropOldest();

  image::IUndoFrameHost* m_host;
  image::IUndoCanvas* m_canvas;
  image::UndoFileFaults m_faults;
  int64_t m_storeLimit = 0;

  int64_t m_writePos = 0;                // where the next step's data goes in the file
  std::unique_ptr<image::UndoRecord[]> m_ring;  // kUndoSlots records, zero-filled; null: no list
  int m_top = 0;                         // slot of the next step (one past the newest undoable)
  int m_oldest = 0;                      // slot of the oldest step
  int m_redoEnd = 0;                     // one past the newest redoable step
  bool m_undoAvailable = false;
  bool m_redoAvailable = false;
  int m_fd = -1;                // the undo file, -1 when none
  bool m_toldTooLarge = false;  // IDS_UNDO_STEP_TOO_LARGE is shown once
  QString m_fileName;
  // Crop steps own the node they replaced; a 32-bit record word cannot hold a pointer, so
  // the nodes sit beside the ring, slot for slot.
  std::array<std::unique_ptr<CGifNode>, image::kUndoSlots> m_cropNodes;
  // Frame commands' steps, likewise slot for slot.
  std::array<std::unique_ptr<document::FrameEdit>, image::kUndoSlots> m_frameEdits;
};
