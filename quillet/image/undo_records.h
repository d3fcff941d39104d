#pragma once
// The 40-byte undo record and a typed view per record kind over its words. The words are
// the record's storage (the ring holds 200 of them); code reads and writes them only
// through these views, and each value kind's undo/redo (one swap serves both) lives here
// beside its view.
#include "libs/imaging/imaging_types.h"
#include "quillet/image/undo_host.h"
#include "quillet/resources/quillet_ids.h"

#include <concepts>
#include <cstdint>

namespace image {

// Ten 32-bit words: frame number (-1: single-entry frame list), kind, file position of the
// before block, file position of the after block, then the kind's data in words 4..9.
struct UndoRecord {
  int32_t words[10] = {};

  int Frame() const { return words[0]; }
  int Kind() const { return words[1]; }
  int64_t BeforePosition() const { return words[2]; }
  int64_t AfterPosition() const { return words[3]; }
  // Undo-file positions are 32-bit words: the list keeps the file below 2^31 bytes.
  void SetHead(int frame, int kind, int64_t beforePosition) {
    words[0] = frame;
    words[1] = kind;
    words[2] = int32_t(beforePosition);
  }
  void SetAfterPosition(int64_t position) { words[3] = int32_t(position); }
};
static_assert(sizeof(UndoRecord) == 40);

bool IsPixelKind(int kind);

// Pen, eraser and select & fill keep their rectangle in words 4..7 and select & fill its
// fill index in word 8; the fill keeps seed | fill << 8 in word 4 and the rectangle in 5..8.
// Rectangles are in frame coordinates, right and bottom excluded.
struct PixelStepView {
  PixelBox rect;
  uint8_t seedIndex = 0;  // fill: the index found at the seed
  uint8_t fillIndex = 0;  // fill and select & fill: the index filled in

  static PixelStepView Read(const UndoRecord& r);
  void Write(UndoRecord& r) const;  // r's kind must be set
};

// File Properties: the six values of the other side of the step, words 4..9.
struct PropertiesStep {
  document::FrameProperties values;

  static int Kind() { return quillet::UNDO_FILE_PROPERTIES; }
  static PropertiesStep Read(const UndoRecord& r);
  void Write(UndoRecord& r) const;
  // The host takes the values; the step keeps the ones the host had. The canvas redraws
  // (the disposal or offsets may have changed).
  void Swap(IUndoFrameHost& host, IUndoCanvas* canvas);
};

// The Transparent check box: on/off in word 5's low byte, the index in word 6.
struct TransparencyStep {
  bool on = false;
  int index = 0;  // 0 when off

  static int Kind() { return quillet::UNDO_TRANSPARENT_ON_OFF; }
  static TransparencyStep Read(const UndoRecord& r);
  void Write(UndoRecord& r) const;
  void Swap(IUndoFrameHost& host);
};

// A transparent index typed in the box or picked from the image: the index in word 6.
struct TransparentIndexStep {
  bool picked = false;  // UNDO_TRANSPARENT_PICKED, else UNDO_TRANSPARENT_TYPED
  int index = 0;

  int Kind() const { return picked ? quillet::UNDO_TRANSPARENT_PICKED : quillet::UNDO_TRANSPARENT_TYPED; }
  static TransparentIndexStep Read(const UndoRecord& r);
  void Write(UndoRecord& r) const;
  void Swap(IUndoFrameHost& host);
};

// What the undo list records as a value step: one of the three above.
template <class Step>
concept UndoValueStep = requires(const Step& s, UndoRecord& r) {
  { s.Kind() } -> std::convertible_to<int>;
  s.Write(r);
};

}  // namespace image
