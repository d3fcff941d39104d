/*
 * Runs the frame commands as swaps between the document and an undo step. A command checks its
 * numbers, works out a new node order or new delays and passes them to FrameEditBuilder, which
 * loads them into a FrameEdit and calls SwapWith at once. From then on the edit holds the old
 * side, so the same SwapWith serves undo and redo in turn. Frame numbers skip comments while the
 * node order includes them, so list positions are found by looking up the node. Refusals come
 * before the swap and leave the document unchanged.
 */
#include "quillet/document/frame_edits.h"

#include "quillet/document/ag_doc.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_set>

namespace document {

// Works in double so that a large sum or product is clamped before it is narrowed to int. Scaling
// rounds halves away from zero: 5 scaled by 0.5 is 2.5 and becomes 3.
int DelayChange::Apply(int delay) const {
  double d = delay;
  switch (kind) {
    case kSet: d = value; break;
    case kAdd: d = double(delay) + value; break;
    case kScale: d = std::round(double(delay) * factor); break;
  }
  return int(std::clamp(d, 0.0, 65535.0));
}

namespace {

// Starts at 1 because element 0 is the header, which is never rearranged.
std::vector<CGifNode*> ListOrder(const CAGDoc& doc) {
  std::vector<CGifNode*> order;
  order.reserve(size_t(doc.GetNodeCount()));
  for (int i = 1; i < doc.GetListSize(); ++i) order.push_back(doc.GetNode(i));
  return order;
}

// An empty list passes, so a command that needs at least one range has to test for that itself.
bool InRange(const std::vector<FrameRange>& ranges, int count) {
  return std::all_of(ranges.begin(), ranges.end(),
                     [&](const FrameRange& r) { return r.first >= 0 && r.first <= r.last && r.last < count; });
}

FrameEditResult Refused(FrameEditError error) { return {nullptr, error, 0}; }

// The list order with the image nodes, in their slots, replaced one by one by `frames`;
// comments stay where they are.
std::vector<CGifNode*> WithFrames(const CAGDoc& doc, const std::vector<CGifNode*>& frames) {
  // `frames` must hold as many nodes as the document has images, because `next` is not checked
  // against its size. With the list A, comment, B and the frames B, A the result is B, comment, A.
  std::vector<CGifNode*> order = ListOrder(doc);
  size_t next = 0;
  for (CGifNode*& node : order) {
    if (!node->IsComment()) node = frames[next++];
  }
  return order;
}

int PositionOf(const std::vector<CGifNode*>& frames, const CGifNode* node) {
  const auto it = std::find(frames.begin(), frames.end(), node);
  return it == frames.end() ? 0 : int(it - frames.begin());
}

}  // namespace

// Fills an edit with the new side and swaps it in, so the edit ends up holding the old one.
class FrameEditBuilder {
 public:
  static FrameEditResult Arrange(CAGDoc& doc, std::vector<CGifNode*> order,
                                 std::vector<std::unique_ptr<CGifNode>> added, int current, int show) {
    // `show` goes in as the held side's frame and `current` as the document's; the swap exchanges
    // them, so the call returns `show` and a later undo returns `current`.
    auto edit = std::make_unique<FrameEdit>();
    edit->m_arranges = true;
    edit->m_order = std::move(order);
    edit->m_held = std::move(added);
    edit->m_frameHeld = show;
    edit->m_frameOther = current;
    const int shown = edit->SwapWith(doc);
    return {std::move(edit), FrameEditError::kNone, shown};
  }

  static FrameEditResult Retime(CAGDoc& doc, std::vector<std::pair<CGifNode*, int>> delays, int current) {
    auto edit = std::make_unique<FrameEdit>();
    edit->m_delays = std::move(delays);
    edit->m_frameHeld = edit->m_frameOther = current;
    const int shown = edit->SwapWith(doc);
    return {std::move(edit), FrameEditError::kNone, shown};
  }
};

int FrameEdit::SwapWith(CAGDoc& doc) {
  if (m_arranges) {
    // The present order has to be read before ArrangeNodes changes it, and it replaces m_order
    // only after that call succeeds.
    std::vector<CGifNode*> now = ListOrder(doc);
    // Only a node list changed behind the undo list's back could refuse; the step then keeps
    // its side and the document stays as it is.
    if (!doc.ArrangeNodes(m_order, m_held)) return m_frameOther;
    m_order = std::move(now);
  }
  // The old delay goes back into the same pair, so the list is ready for the next swap in the
  // other direction.
  for (auto& [node, delay] : m_delays) {
    const int was = node->GetDelay();
    node->SetDelay(delay);
    delay = was;
  }
  std::swap(m_frameHeld, m_frameOther);
  doc.SetModifiedFlag(true);
  return m_frameOther;
}

FrameEditResult DeleteFrames(CAGDoc& doc, const std::vector<FrameRange>& ranges, int current) {
  const std::vector<CGifNode*> frames = doc.FrameNodes();
  const int count = int(frames.size());
  if (count == 0) return Refused(FrameEditError::kNoFrames);
  if (ranges.empty() || !InRange(ranges, count)) return Refused(FrameEditError::kOutOfRange);
  // One flag per frame makes overlapping or repeated ranges count once, which keeps the number of
  // kept frames right.
  std::vector<bool> gone(size_t(count), false);
  for (const FrameRange& r : ranges) std::fill(gone.begin() + r.first, gone.begin() + r.last + 1, true);
  const int kept = int(std::count(gone.begin(), gone.end(), false));
  if (kept == 0) return Refused(FrameEditError::kLastFrame);

  std::unordered_set<const CGifNode*> goneNodes;
  for (int i = 0; i < count; ++i) {
    if (gone[size_t(i)]) goneNodes.insert(frames[size_t(i)]);
  }
  std::vector<CGifNode*> order = ListOrder(doc);
  std::erase_if(order, [&](const CGifNode* node) { return goneNodes.contains(node); });
  // The frame shown stays shown when it is kept; else the first kept frame after it.
  current = std::clamp(current, 0, count - 1);
  // The kept frames before `current` give its new number. Of five frames, deleting 1 and 2 while 2
  // is shown gives 1, the old frame 3. Deleting 3 and 4 while 4 is shown counts 3, which is cut to
  // 2, the last one left.
  const int keptBefore = int(std::count(gone.begin(), gone.begin() + current, false));
  return FrameEditBuilder::Arrange(doc, std::move(order), {}, current, std::min(keptBefore, kept - 1));
}

FrameEditResult DuplicateFrame(CAGDoc& doc, int frame, int current) {
  return DuplicateFrames(doc, {frame, frame}, current);
}

FrameEditResult DuplicateFrames(CAGDoc& doc, FrameRange frames, int current) {
  const std::vector<CGifNode*> nodes = doc.FrameNodes();
  const int count = int(nodes.size());
  if (count == 0) return Refused(FrameEditError::kNoFrames);
  if (!InRange({frames}, count)) return Refused(FrameEditError::kOutOfRange);
  // All copies are made before the document is touched, so a failed Clone discards the earlier
  // ones and changes nothing.
  std::vector<std::unique_ptr<CGifNode>> added;
  for (int k = frames.first; k <= frames.last; ++k) {
    std::unique_ptr<CGifNode> copy = nodes[size_t(k)]->Clone();
    if (!copy) return Refused(FrameEditError::kOutOfMemory);
    added.push_back(std::move(copy));
  }
  std::vector<CGifNode*> order = ListOrder(doc);
  auto at = std::find(order.begin(), order.end(), nodes[size_t(frames.last)]) + 1;
  // insert may move the vector's storage, so `at` is renewed from its return value; the + 1 puts
  // the next copy behind this one and keeps their order.
  for (const auto& copy : added) at = order.insert(at, copy.get()) + 1;
  current = std::clamp(current, 0, count - 1);
  const int size = frames.last - frames.first + 1;
  // Copying frames 1 to 2 puts the copies at 3 and 4. With frame 2 shown the result is 2 + 2 = 4,
  // its own copy; with frame 0 shown it is 3, the first copy.
  const int show = current >= frames.first && current <= frames.last ? current + size : frames.last + 1;
  return FrameEditBuilder::Arrange(doc, std::move(order), std::move(added), current, show);
}

FrameEditResult InsertFrames(CAGDoc& doc, int position, std::vector<std::unique_ptr<CGifNode>> nodes, int current) {
  const std::vector<CGifNode*> frames = doc.FrameNodes();
  const int count = int(frames.size());
  if (position < 0 || position > count) return Refused(FrameEditError::kOutOfRange);
  // Nothing to insert is not an error: there is no edit, and the frame shown is only brought into
  // range.
  if (nodes.empty()) return {nullptr, FrameEditError::kNone, std::clamp(current, 0, std::max(0, count - 1))};
  std::vector<CGifNode*> order = ListOrder(doc);
  // Before the frame at `position`; at the end, right after the last frame (a comment
  // after it stays last).
  auto at = position < count ? std::find(order.begin(), order.end(), frames[size_t(position)])
            : count > 0      ? std::find(order.begin(), order.end(), frames.back()) + 1
                             : order.end();
  // The raw pointers are collected for the order while `nodes` still owns them; ownership passes
  // to the edit below.
  std::vector<CGifNode*> added;
  for (const auto& node : nodes) added.push_back(node.get());
  order.insert(at, added.begin(), added.end());
  return FrameEditBuilder::Arrange(doc, std::move(order), std::move(nodes),
                                   std::clamp(current, 0, std::max(0, count - 1)), position);
}

FrameEditResult MoveFrame(CAGDoc& doc, int from, int to, int current) {
  std::vector<CGifNode*> frames = doc.FrameNodes();
  const int count = int(frames.size());
  if (count == 0) return Refused(FrameEditError::kNoFrames);
  if (from < 0 || from >= count || to < 0 || to >= count) return Refused(FrameEditError::kOutOfRange);
  if (from == to) return {nullptr, FrameEditError::kNone, std::clamp(current, 0, count - 1)};
  CGifNode* moved = frames[size_t(from)];
  frames.erase(frames.begin() + from);
  // `to` counts in the list without the moved frame, which makes it the final number. Moving 0 to
  // 2 in A B C D gives B C A D.
  frames.insert(frames.begin() + to, moved);
  return FrameEditBuilder::Arrange(doc, WithFrames(doc, frames), {}, std::clamp(current, 0, count - 1), to);
}

FrameEditResult MoveFrames(CAGDoc& doc, FrameRange block, int to, int current) {
  const std::vector<CGifNode*> before = doc.FrameNodes();
  const int count = int(before.size());
  if (count == 0) return Refused(FrameEditError::kNoFrames);
  const int size = block.last - block.first + 1;
  // `to` is the block's new first frame, so the whole block must fit behind it: two frames out of
  // five can go no further than 3.
  if (!InRange({block}, count) || to < 0 || to + size > count) return Refused(FrameEditError::kOutOfRange);
  current = std::clamp(current, 0, count - 1);
  if (to == block.first) return {nullptr, FrameEditError::kNone, current};
  std::vector<CGifNode*> frames = before;
  // The block is copied out first because the erase would destroy these entries.
  const std::vector<CGifNode*> moved(frames.begin() + block.first, frames.begin() + block.last + 1);
  frames.erase(frames.begin() + block.first, frames.begin() + block.last + 1);
  frames.insert(frames.begin() + to, moved.begin(), moved.end());
  const int show = PositionOf(frames, before[size_t(current)]);
  return FrameEditBuilder::Arrange(doc, WithFrames(doc, frames), {}, current, show);
}

FrameEditResult ReverseFrames(CAGDoc& doc, const std::vector<FrameRange>& ranges, int current) {
  const std::vector<CGifNode*> before = doc.FrameNodes();
  const int count = int(before.size());
  if (count == 0) return Refused(FrameEditError::kNoFrames);
  if (!InRange(ranges, count)) return Refused(FrameEditError::kOutOfRange);
  std::vector<CGifNode*> frames = before;
  if (ranges.empty()) std::reverse(frames.begin(), frames.end());
  // Ranges are applied one after the other, so giving the same range twice restores the order, and
  // the comparison below then yields no edit.
  for (const FrameRange& r : ranges) std::reverse(frames.begin() + r.first, frames.begin() + r.last + 1);
  current = std::clamp(current, 0, count - 1);
  if (frames == before) return {nullptr, FrameEditError::kNone, current};
  // The frame shown stays shown, at its new place.
  const int show = PositionOf(frames, before[size_t(current)]);
  return FrameEditBuilder::Arrange(doc, WithFrames(doc, frames), {}, current, show);
}

FrameEditResult SetFrameDelays(CAGDoc& doc, const std::vector<FrameRange>& ranges, const DelayChange& change,
                               int current) {
  const std::vector<CGifNode*> frames = doc.FrameNodes();
  const int count = int(frames.size());
  if (count == 0) return Refused(FrameEditError::kNoFrames);
  if (!InRange(ranges, count)) return Refused(FrameEditError::kOutOfRange);
  // Without ranges every flag starts out true, which selects all frames.
  std::vector<bool> chosen(size_t(count), ranges.empty());
  for (const FrameRange& r : ranges) std::fill(chosen.begin() + r.first, chosen.begin() + r.last + 1, true);
  current = std::clamp(current, 0, count - 1);
  // The edit holds the new delays and swaps them in, as every frame edit does.
  std::vector<std::pair<CGifNode*, int>> delays;
  for (int i = 0; i < count; ++i) {
    const int now = frames[size_t(i)]->GetDelay();
    const int next = change.Apply(now);
    // Frames whose delay would stay the same are left out, including those already at a limit:
    // adding 10 to 65535 gives 65535 again. If none is left, no undo step is made.
    if (chosen[size_t(i)] && next != now) delays.emplace_back(frames[size_t(i)], next);
  }
  if (delays.empty()) return {nullptr, FrameEditError::kNone, current};
  return FrameEditBuilder::Retime(doc, std::move(delays), current);
}

}  // namespace document
