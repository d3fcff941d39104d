/*
 * Turns button presses, moves and releases into edits of a frame's pixel array, which is changed
 * in place. Press copies the frame to m_backup before anything is drawn; pen and eraser then draw
 * at once and grow m_stroke, select & fill only tracks a band until Release, and bucket fill
 * finishes inside Press. A finished edit becomes an undo step built from the backup, the live
 * pixels and m_stroke, while CancelDrag copies a stroke's area back. Move, ScrollTo and Release do
 * nothing unless m_capture is set.
 */
#include "quillet/image/edit_tools.h"

#include "libs/imaging/buffers.h"
#include "libs/imaging/magic_wand.h"
#include "quillet/base/messages.h"
#include "quillet/image/tool_line.h"
#include "quillet/resources/quillet_ids.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace image;

using namespace quillet;

namespace {

// row[x] = fill wherever mask[x] is set; branch-free and free of aliasing so that it vectorises.
void FillMasked(uint8_t* __restrict row, const uint8_t* __restrict mask, int count, uint8_t fill) {
  for (int x = 0; x < count; ++x) {
    // A set mask byte gives 1, which negated and cut to 8 bits is 0xFF and takes fill; a zero byte
    // gives 0 and keeps the pixel.
    const uint8_t take = uint8_t(-int(mask[x] != 0));
    row[x] = uint8_t((row[x] & ~take) | (fill & take));
  }
}

}  // namespace

CEditTools::CEditTools(IToolView* view, CUndoList* undo) : m_view(view), m_undo(undo) {}

bool CEditTools::SetFrame(uint8_t* pixels, int width, int height) {
  // Has to come before the fields are reset: a cancelled stroke is still written back into the old
  // pixel array, which must therefore be valid.
  CancelDrag();
  m_backup.clear();
  m_backup.shrink_to_fit();
  m_pixels = nullptr;
  m_width = m_height = 0;
  // Null pixels detach the frame and count as success; an empty size with pixels is an error.
  if (!pixels || width <= 0 || height <= 0) return pixels == nullptr;
  try {
    m_backup.resize(size_t(width) * size_t(height));
  } catch (const std::bad_alloc&) {
    return false;
  }
  m_pixels = pixels;
  m_width = width;
  m_height = height;
  return true;
}

uint8_t CEditTools::StrokeIndex(MouseButton button) const {
  const bool left = button == MouseButton::Left;
  if (m_tool == ID_TOOL_ERASER) {
    if (!left) return m_foreground;
    return m_transparent >= 0 ? uint8_t(m_transparent) : m_background;
  }
  return left ? m_foreground : m_background;
}

bool CEditTools::Press(MouseButton button, ZPoint p) {
  if (!m_pixels) return false;
  if (m_capture != 0) {
    if (m_tool != ID_TOOL_PICK) CancelDrag();
    return false;
  }
  if (p.x < 0 || p.y < 0 || p.x >= m_width || p.y >= m_height) return false;
  // Taken at the press because the undo step's before image and a cancelled stroke both read it;
  // bucket fill needs it too.
  std::memcpy(m_backup.data(), m_pixels, m_backup.size());
  if (m_tool == ID_TOOL_FILL) {
    BucketFill(button, p);
    return false;
  }
  m_capture = button == MouseButton::Left ? 1 : 2;
  // Select & fill leaves m_previous at the press point as the band's fixed corner; strokes move it
  // along.
  m_previous = m_current = p;
  if (m_tool == ID_TOOL_PICK) {
    ReadPick(p, button == MouseButton::Left);
  } else if (m_tool == ID_TOOL_PEN || m_tool == ID_TOOL_ERASER) {
    m_stroke = {p.x, p.y, p.x + 1, p.y + 1};
    DrawToolSegment(m_pixels, m_width, m_height, p, p, StrokeIndex(button));
    m_view->RedrawFrameRect(m_stroke);
  }
  return true;
}

void CEditTools::ReadPick(ZPoint p, bool always) {
  const int index = m_pixels[size_t(p.y) * size_t(m_width) + size_t(p.x)];
  if (always || index != m_picked) {
    m_picked = index;
    m_view->Notify(QN_PICKED);
  }
}

void CEditTools::Move(ZPoint raw) {
  if (m_capture == 0) return;
  const bool inside = raw.x >= 0 && raw.y >= 0 && raw.x < m_width && raw.y < m_height;
  if (m_tool == ID_TOOL_SELECT_FILL) {
    // The band's right and bottom are excluded, so in a frame 100 wide x may reach 100 to include
    // column 99; the other tools stop at 99.
    const ZPoint p{std::clamp(raw.x, 0, m_width), std::clamp(raw.y, 0, m_height)};
    if (p == m_current) return;
    m_current = p;
    m_view->BandChanged();
    return;
  }
  const ZPoint p{std::clamp(raw.x, 0, m_width - 1), std::clamp(raw.y, 0, m_height - 1)};
  if (m_tool == ID_TOOL_PICK) {
    if (inside) ReadPick(p, false);
    m_current = p;
    return;
  }
  if (p == m_current) return;
  StrokeTo(p);
}

void CEditTools::ScrollTo(ZPoint p) {
  if (m_capture == 0 || p == m_current) return;
  if (m_tool == ID_TOOL_PEN || m_tool == ID_TOOL_ERASER) {
    StrokeTo(p);
    return;
  }
  m_current = p;
  if (m_tool == ID_TOOL_SELECT_FILL) m_view->BandChanged();
}

void CEditTools::StrokeTo(ZPoint p) {
  m_previous = m_current;
  m_current = p;
  // The previous point is already inside m_stroke, so adding the new one covers the whole segment,
  // which RestoreStroke and the undo step rely on.
  m_stroke.left = std::min(m_stroke.left, p.x);
  m_stroke.top = std::min(m_stroke.top, p.y);
  m_stroke.right = std::max(m_stroke.right, p.x + 1);
  m_stroke.bottom = std::max(m_stroke.bottom, p.y + 1);
  const MouseButton button = m_capture == 1 ? MouseButton::Left : MouseButton::Right;
  DrawToolSegment(m_pixels, m_width, m_height, m_previous, m_current, StrokeIndex(button));
  PixelBox r = PixelBox::Spanning(m_previous, m_current);
  r.right += 1;
  r.bottom += 1;
  m_view->RedrawFrameRect(r.Inflated(1));
}

void CEditTools::Release(MouseButton button) {
  const int state = button == MouseButton::Left ? 1 : 2;
  if (m_capture != state) return;
  // Cleared first, so BandRect answers empty when FinishSelectFill reports the band.
  m_capture = 0;
  if (m_tool == ID_TOOL_PEN || m_tool == ID_TOOL_ERASER) {
    AddStep();
    m_view->MarkModified();
  } else if (m_tool == ID_TOOL_SELECT_FILL) {
    FinishSelectFill(button);
  }
}

PixelBox CEditTools::BandRect() const {
  if (m_capture == 0 || m_tool != ID_TOOL_SELECT_FILL) return {};
  return PixelBox::Spanning(m_previous, m_current);
}

void CEditTools::FinishSelectFill(MouseButton button) {
  m_view->BandChanged();  // the band goes with the capture
  // A band from (10, 5) to (4, 9) fills columns 4 to 9 and rows 5 to 8.
  const PixelBox r = PixelBox::Spanning(m_previous, m_current).Intersected({0, 0, m_width, m_height});
  const uint8_t index = button == MouseButton::Left ? m_foreground : m_background;
  for (int y = r.top; y < r.bottom; ++y)
    std::memset(m_pixels + size_t(y) * size_t(m_width) + size_t(r.left), index, size_t(r.Width()));
  if (!r.IsEmpty()) m_view->RedrawFrameRect(r.Inflated(1));
  // RecordStep reads these fields, so they are set before AddStep.
  m_stroke = r;
  m_fillIndex = index;
  AddStep();
  m_view->MarkModified();
}

void CEditTools::CancelDrag() {
  if (m_capture == 0) return;
  m_capture = 0;
  if (m_tool == ID_TOOL_PEN || m_tool == ID_TOOL_ERASER) {
    RestoreStroke();
    m_view->RedrawFrameRect(m_stroke.Inflated(1));
  } else if (m_tool == ID_TOOL_SELECT_FILL) {
    m_view->BandChanged();
  }
}

void CEditTools::RestoreStroke() {
  const PixelBox r = m_stroke.Intersected({0, 0, m_width, m_height});
  for (int y = r.top; y < r.bottom; ++y) {
    const size_t at = size_t(y) * size_t(m_width) + size_t(r.left);
    std::memcpy(m_pixels + at, m_backup.data() + at, size_t(r.Width()));
  }
}

void CEditTools::BucketFill(MouseButton button, ZPoint p) {
  const uint8_t fill = button == MouseButton::Left ? m_foreground : m_background;
  const uint8_t seed = m_pixels[size_t(p.y) * size_t(m_width) + size_t(p.x)];
  // Nothing would change, so no mask is made and no undo step recorded.
  if (seed == fill) return;
  HBUF32 source = 0;
  uint8_t* bytes = nullptr;
  SEL32MASK mask;
  bool ok = sel32Init(2, 0, 0, 0) && buf32Alloc(&source, 8, m_width, m_height, 2, 0) && buf32Lock(source, 3, &bytes);
  if (ok) {
    std::memcpy(bytes, m_pixels, size_t(m_width) * size_t(m_height));
    ok = imaging::MakeMagicWandMask({.seed = p, .tolerance = m_similarity, .source = source, .palette = m_palette},
                                    mask);
  }
  if (source) {
    buf32Unlock(source);
    buf32Free(source);
  }
  uint8_t* bits = nullptr;
  // Once made, the mask buffer is this method's to free, also when it cannot be locked.
  if (ok && !buf32Lock(mask.maskBuffer, 3, &bits)) {
    buf32Free(mask.maskBuffer);
    ok = false;
  }
  // The frame has not been touched yet, so a failure needs no restore.
  if (!ok) {
    m_view->ShowFailure({.id = IDS_CANNOT_FILL});
    return;
  }
  const PixelBox r{mask.maskLeft, mask.maskTop, mask.maskRight, mask.maskBottom};
  m_seedIndex = seed;
  m_fillIndex = fill;
  // The mask covers only r, with rows of r.Width() bytes: for r starting at (20, 10) and 5 wide,
  // pixel (22, 12) reads byte 2 * 5 + 2 = 12.
  for (int y = r.top; y < r.bottom; ++y)
    FillMasked(m_pixels + size_t(y) * size_t(m_width) + size_t(r.left), bits + size_t(y - r.top) * size_t(r.Width()),
               r.Width(), fill);
  m_stroke = r;
  m_view->RedrawFrameRect(r);
  AddStep();
  m_view->MarkModified();
  buf32Unlock(mask.maskBuffer);
  buf32Free(mask.maskBuffer);
}

base::Outcome CEditTools::RecordStep() {
  if (!m_undo || !m_pixels) return {false};
  PixelStep step;
  step.kind = m_tool;
  step.rect = m_stroke.Intersected({0, 0, m_width, m_height});
  // Both pointers span whole frames and rect picks the changed part; after is the live array, so
  // the step has to be recorded before the next edit.
  step.before = m_backup.data();
  step.after = m_pixels;
  step.width = m_width;
  step.height = m_height;
  step.seedIndex = m_seedIndex;
  step.fillIndex = m_fillIndex;
  return m_undo->RecordStep(step);
}

void CEditTools::AddStep() {
  // Also after a step that could not be kept: the list may have started again without it.
  const base::Outcome recorded = RecordStep();
  m_view->Notify(QN_UNDO_CHANGED);
  for (const base::Failure& f : recorded.messages) m_view->ShowFailure(f);
}
