/*
 * Holds an animated GIF as one header plus an owned list of image and comment nodes, and applies
 * palette edits to both. The header takes list index 0, so node i sits at m_nodes[i - 1]; this
 * arithmetic relies on a header being present. New nodes go in through InsertNode. Palette
 * commands compare old and new colours, store the new palette, and only then remap the pixels of
 * the frames drawn with it.
 */
#include "quillet/document/ag_doc.h"

#include "quillet/palette/palette_edit.h"

#include <algorithm>
#include <new>
#include <unordered_map>

using namespace document;

using platform::PALETTEENTRY;

CAGDoc::CAGDoc() { m_nodes.reserve(10); }

CAGDoc::~CAGDoc() { DeleteContents(); }

void CAGDoc::DeleteContents() {
  while (!m_nodes.empty()) m_nodes.pop_back();
  m_header.reset();
}

CGifNode* CAGDoc::GetNode(int index) const {
  if (GetListSize() <= 1 || index < 1 || index >= GetListSize()) return nullptr;
  return m_nodes[size_t(index - 1)].get();
}

int CAGDoc::IndexOfNode(const CGifNode* node) const {
  if (!node) return -1;
  for (size_t i = 0; i < m_nodes.size(); ++i) {
    if (m_nodes[i].get() == node) return int(i) + 1;
  }
  return -1;
}

int CAGDoc::GetFrameCount() const {
  return int(std::count_if(m_nodes.begin(), m_nodes.end(), [](const auto& n) { return !n->IsComment(); }));
}

CGifNode* CAGDoc::GetFrame(int n, int* index) const {
  if (n < 0) return nullptr;
  int frame = 0;
  for (size_t i = 0; i < m_nodes.size(); ++i) {
    if (m_nodes[i]->IsComment()) continue;
    // The count advances on image nodes only: for image, comment, image, GetFrame(1) returns the
    // third node and sets `index` to 3.
    if (frame++ == n) {
      if (index) *index = int(i) + 1;
      return m_nodes[i].get();
    }
  }
  return nullptr;
}

bool CAGDoc::AddHeader(int width, int height, int count, int background, const PALETTEENTRY* entries) {
  std::unique_ptr<CGifHdr> header(new (std::nothrow) CGifHdr);
  // The header is built aside, so a failed Init leaves the current one in place.
  if (!header || !header->Init(width, height, count, background, entries)) return false;
  m_header = std::move(header);
  return true;
}

int CAGDoc::InsertAt(int position) const {
  const int size = GetListSize();
  // With a header and three nodes the size is 4: position 2 goes before the second node, while -1,
  // 0 and 4 all give 4, the end.
  return (position < 1 || position >= size) ? size : position;
}

bool CAGDoc::InsertNode(int position, std::unique_ptr<CGifNode> node) {
  if (!node) return false;
  // An empty document without a header yields 0 here; raising it to 1 keeps `at - 1` from wrapping
  // around.
  const int at = std::max(InsertAt(position), 1);
  m_nodes.insert(m_nodes.begin() + std::min<size_t>(size_t(at - 1), m_nodes.size()), std::move(node));
  return true;
}

bool CAGDoc::ArrangeNodes(const std::vector<CGifNode*>& order, std::vector<std::unique_ptr<CGifNode>>& spare) {
  // Where each node is now: a position in the list (from 0) or in `spare` (from list size).
  std::unordered_map<const CGifNode*, size_t> where;
  where.reserve(m_nodes.size() + spare.size());
  for (size_t i = 0; i < m_nodes.size(); ++i) where.emplace(m_nodes[i].get(), i);
  // Both lists share one numbering: with three nodes in the list, spare[1] is slot 4.
  for (size_t i = 0; i < spare.size(); ++i) where.emplace(spare[i].get(), m_nodes.size() + i);
  std::vector<bool> taken(m_nodes.size() + spare.size(), false);
  for (const CGifNode* node : order) {
    const auto it = where.find(node);
    // Strangers and repeats are caught before any pointer moves, which is what lets false mean
    // "nothing changed".
    if (it == where.end() || taken[it->second]) return false;
    taken[it->second] = true;
  }
  // Everything that can fail is done: from here on nodes only move.
  std::vector<std::unique_ptr<CGifNode>> nodes;
  nodes.reserve(order.size());
  std::vector<std::unique_ptr<CGifNode>> left;
  // This cannot wrap below zero: each node of `order` has claimed a different slot.
  left.reserve(m_nodes.size() + spare.size() - order.size());
  auto slot = [&](size_t i) -> std::unique_ptr<CGifNode>& {
    return i < m_nodes.size() ? m_nodes[i] : spare[i - m_nodes.size()];
  };
  // Moving empties the slots but leaves both vectors' sizes alone, so slot numbers stay valid
  // throughout.
  for (const CGifNode* node : order) nodes.push_back(std::move(slot(where[node])));
  // Leftovers of the list come first, then those of `spare`. List A B C with spare D and order D A
  // ends as list D A, spare B C.
  for (size_t i = 0; i < taken.size(); ++i) {
    if (!taken[i]) left.push_back(std::move(slot(i)));
  }
  m_nodes = std::move(nodes);
  spare = std::move(left);
  return true;
}

std::vector<CGifNode*> CAGDoc::FrameNodes() const {
  std::vector<CGifNode*> frames;
  frames.reserve(m_nodes.size());
  for (const auto& node : m_nodes) {
    if (!node->IsComment()) frames.push_back(node.get());
  }
  return frames;
}

bool CAGDoc::AddImage(FrameSpec spec, int position) {
  std::unique_ptr<CGifNode> node(new (std::nothrow) CGifNode);
  if (!node) return false;
  spec.left = std::clamp(spec.left, 0, 2000);
  spec.top = std::clamp(spec.top, 0, 2000);
  if (!node->MakeImage(std::move(spec))) return false;
  return InsertNode(position, std::move(node));
}

bool CAGDoc::AddComment(std::optional<std::string> text, int position, bool personal) {
  std::unique_ptr<CGifNode> node(new (std::nothrow) CGifNode);
  if (!node || !node->MakeComment(std::nullopt, QString(), personal)) return false;
  node->SetCommentText(std::move(text));
  return InsertNode(position, std::move(node));
}

void CAGDoc::RemoveNode(int index) {
  // Erasing destroys the node, so pointers to it obtained from GetNode or GetFrame dangle
  // afterwards.
  if (GetNode(index)) m_nodes.erase(m_nodes.begin() + (index - 1));
}

std::unique_ptr<CGifNode> CAGDoc::ReplaceNode(int index, std::unique_ptr<CGifNode> node) {
  // On a bad index the node passed in is destroyed with the parameter, not handed back.
  if (!GetNode(index) || !node) return nullptr;
  std::swap(m_nodes[size_t(index - 1)], node);
  return node;
}

void CAGDoc::RebuildPalette() {
  // Dropped first, so GetDocPalette returns null when there is no global palette or creation
  // fails. Pointers it returned earlier become invalid.
  m_palette.reset();
  if (!m_header || !m_header->GetPalette()) return;
  const PaletteBlock* block = m_header->GetPalette();
  const int count = std::clamp(int(block->count), 1, 256);
  auto palette = std::make_unique<platform::CPalette>();
  if (palette->CreatePalette(std::vector<PALETTEENTRY>(block->entries, block->entries + count))) {
    m_palette = std::move(palette);
  }
}

void CAGDoc::SetGlobalColors(int count, const PALETTEENTRY* entries) {
  if (!m_header) return;
  m_header->SetColors(count, entries);
  // Keeps the palette object in step with the header's colours.
  RebuildPalette();
}

namespace {
palette::Entries EntriesOf(int count, const PALETTEENTRY* entries) {
  palette::Entries out{};
  // `entries` must hold `count` colours, up to 256; slots past them stay zeroed.
  std::copy_n(entries, std::clamp(count, 0, 256), out.begin());
  return out;
}

// A frame on a palette whose pixels move: its own map, and its transparent index to where
// the map put its transparent entry.
void RemapFrame(CGifNode* node, const palette::Entries& before, int oldCount, const palette::Entries& after, int count,
                bool remap, const palette::EntryPlaces& places) {
  std::vector<uint8_t>& pixels = node->ImageRecord()->pixels;
  const int t = node->GetTransparentIndex();
  // The map is built from the old pixels and old transparent index, so this has to come before
  // either is rewritten. `node` must be an image node, as its record is used unchecked.
  const palette::FrameMap frame =
      palette::BuildFrameMap(before, oldCount, after, count, remap, places, t, pixels.data(), pixels.size());
  palette::ApplyIndexMap(pixels.data(), pixels.size(), frame.map);
  if (t >= 0) node->SetTransparentIndex(frame.transparent);
}
}  // namespace

void CAGDoc::ApplyLocalPalette(int frameIndex, int count, const PALETTEENTRY* entries, const PaletteBlock* oldPalette,
                               bool remap, const palette::EntryPlaces& places) {
  CGifNode* frame = GetFrame(frameIndex);
  if (!frame) return;
  const int oldCount = oldPalette ? oldPalette->count : 0;
  // A copy, so the old colours survive SetLocalPalette even if `oldPalette` points at the frame's
  // own palette.
  const palette::Entries before = oldPalette ? EntriesOf(oldCount, oldPalette->entries) : palette::Entries{};
  palette::Entries after = EntriesOf(count, entries);
  const palette::Change change = palette::ComparePalettes(before, oldCount, after, count);
  // Without an old palette the frame still has to receive one, so equal colours end the work only
  // when there was one.
  if (oldPalette && change == palette::Change::None) return;
  frame->SetLocalPalette(count, entries);
  SetModifiedFlag();
  if (!palette::PixelsMove(change, remap, oldCount, count)) return;
  // Only the working copy is filled; the stored palette was set from `entries`.
  palette::FillStorageWithFirst(after, count);
  RemapFrame(frame, before, oldCount, after, count, remap, places);
}

void CAGDoc::ApplyGlobalPalette(int count, const PALETTEENTRY* entries, bool remap,
                                const palette::EntryPlaces& places) {
  if (!m_header || !m_header->GetPalette()) return;
  const int oldCount = m_header->ColorCount();
  // Copied because SetGlobalColors replaces the header's colours before the remap needs the old
  // ones.
  const palette::Entries before = EntriesOf(oldCount, m_header->GetPalette()->entries);
  palette::Entries after = EntriesOf(count, entries);
  const palette::Change change = palette::ComparePalettes(before, oldCount, after, count);
  if (change == palette::Change::None) return;
  SetGlobalColors(count, entries);
  SetModifiedFlag();
  if (!palette::PixelsMove(change, remap, oldCount, count)) return;
  palette::FillStorageWithFirst(after, count);
  // Frames with a local palette are skipped, since their pixels index their own colours. The
  // others each get a separate map, as transparent index and pixels differ by frame.
  for (auto& node : m_nodes)
    if (node->IsImage() && !node->GetLocalPalette())
      RemapFrame(node.get(), before, oldCount, after, count, remap, places);
}

int CAGDoc::ApplyTransparentIndexToAll(int index) {
  int kept = 0;
  for (auto& node : m_nodes) {
    if (!node->IsImage()) continue;
    // Switching off needs no palette check, so frames with a local palette are cleared too and the
    // result is 0. With index 5 and three frames, one having a local palette, two take 5 and 1 is
    // returned.
    if (index < 0) node->SetTransparentIndex(-1);
    else if (node->GetLocalPalette()) ++kept;
    else node->SetTransparentIndex(index);
  }
  SetModifiedFlag();
  return kept;
}
