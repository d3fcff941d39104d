/*
 * Packs the data of each step kind into words 4 to 9 of an undo record and unpacks it again. Pixel
 * kinds keep only a rectangle and palette indices here, their pixels being in the undo file. For
 * value kinds the undo list reads the step, calls Swap and writes the result back, so the record
 * then holds the opposite side and the same call serves the next undo or redo.
 */
#include "quillet/image/undo_records.h"

namespace image {

using namespace quillet;

namespace {

PixelBox RectAt(const UndoRecord& r, int first) {
  return {r.words[first], r.words[first + 1], r.words[first + 2], r.words[first + 3]};
}

void PutRect(UndoRecord& r, int first, const PixelBox& rect) {
  r.words[first] = rect.left;
  r.words[first + 1] = rect.top;
  r.words[first + 2] = rect.right;
  r.words[first + 3] = rect.bottom;
}

}  // namespace

bool IsPixelKind(int kind) {
  return kind == UNDO_ERASER || kind == UNDO_PEN || kind == UNDO_SELECT_FILL || kind == UNDO_FILL;
}

PixelStepView PixelStepView::Read(const UndoRecord& r) {
  // The kind picks the layout, so SetHead must come before Write. Seed 3 with fill 10 is stored as
  // 3 + 10 * 256 = 2563.
  if (r.Kind() == UNDO_FILL) {
    return {RectAt(r, 5), uint8_t(r.words[4] & 0xFF), uint8_t((r.words[4] >> 8) & 0xFF)};
  }
  return {RectAt(r, 4), 0, uint8_t(r.Kind() == UNDO_SELECT_FILL ? r.words[8] : 0)};
}

void PixelStepView::Write(UndoRecord& r) const {
  if (r.Kind() == UNDO_FILL) {
    r.words[4] = seedIndex | (fillIndex << 8);
    PutRect(r, 5, rect);
    return;
  }
  PutRect(r, 4, rect);
  if (r.Kind() == UNDO_SELECT_FILL) r.words[8] = fillIndex;
}

PropertiesStep PropertiesStep::Read(const UndoRecord& r) {
  return {{r.words[4], r.words[5], r.words[6], r.words[7], r.words[8], r.words[9]}};
}

void PropertiesStep::Write(UndoRecord& r) const {
  const document::FrameProperties& p = values;
  const int32_t words[6] = {p.disposal, p.left, p.top, p.delay, p.infiniteLoop, p.loopCount};
  for (int i = 0; i < 6; ++i) r.words[4 + i] = words[i];
}

void PropertiesStep::Swap(IUndoFrameHost& host, IUndoCanvas* canvas) {
  // Read before applying, or the values needed for the opposite direction would be lost.
  const document::FrameProperties current = host.ReadFrameProperties();
  host.ApplyFrameProperties(values);
  values = current;
  if (canvas) canvas->RedrawAll();
}

TransparencyStep TransparencyStep::Read(const UndoRecord& r) { return {(r.words[5] & 0xFF) != 0, r.words[6]}; }

void TransparencyStep::Write(UndoRecord& r) const {
  r.words[5] = on ? 1 : 0;
  r.words[6] = on ? index : 0;
}

void TransparencyStep::Swap(IUndoFrameHost& host) {
  // This is -1 when transparency is off; the step then becomes off, and Write stores index 0 for
  // it.
  const int current = host.CurrentTransparentIndex();
  host.SetTransparency(on, index);
  *this = {current >= 0, current};
}

TransparentIndexStep TransparentIndexStep::Read(const UndoRecord& r) {
  // Only the record's kind tells picked from typed; Write leaves it alone, so it survives each
  // swap.
  return {r.Kind() == UNDO_TRANSPARENT_PICKED, r.words[6]};
}

void TransparentIndexStep::Write(UndoRecord& r) const { r.words[6] = index; }

void TransparentIndexStep::Swap(IUndoFrameHost& host) {
  const int current = host.CurrentTransparentIndex();
  host.SetTransparentIndex(index);
  index = current;
}

}  // namespace image
