#include "quillet/document/ag_doc.h"

#include <algorithm>
#include <array>
#include <new>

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
    if (frame++ == n) {
      if (index) *index = int(i) + 1;
      return m_nodes[i].get();
    }
  }
  return nullptr;
}

bool CAGDoc::AddHeader(int width, int height, int count, int background, const PALETTEENTRY* entries) {
  std::unique_ptr<CGifHdr> header(new (std::nothrow) CGifHdr);
  if (!header || !header->Init(width, height, count, background, entries)) return false;
  m_header = std::move(header);
  return true;
}

int CAGDoc::InsertAt(int position) const {
  const int size = GetListSize();
  return (position < 1 || position >= size) ? size : position;
}

bool CAGDoc::InsertNode(int position, std::unique_ptr<CGifNode> node) {
  if (!node) return false;
  const int at = std::max(InsertAt(position), 1);
  m_nodes.insert(m_nodes.begin() + std::min<size_t>(size_t(at - 1), m_nodes.size()), std::move(node));
  return true;
}

bool CAGDoc::AddImage(int width, int height, std::vector<uint8_t> pixels, int left, int top, bool interlaced,
                      int transparent, int delay, int disposal, bool userInput, int position, bool namedByPath,
                      const QString& nameOrPath) {
  std::unique_ptr<CGifNode> node(new (std::nothrow) CGifNode);
  if (!node) return false;
  if (!node->MakeImage(width, height, std::move(pixels), std::clamp(left, 0, 2000), std::clamp(top, 0, 2000),
                       interlaced, transparent, delay, disposal, userInput, nameOrPath, namedByPath)) {
    return false;
  }
  return InsertNode(position, std::move(node));
}

bool CAGDoc::AddComment(std::optional<std::string> text, int position, bool personal) {
  std::unique_ptr<CGifNode> node(new (std::nothrow) CGifNode);
  if (!node || !node->MakeComment(std::nullopt, QString(), personal)) return false;
  node->SetCommentText(std::move(text));
  return InsertNode(position, std::move(node));
}

void CAGDoc::RemoveNode(int index) {
  if (GetNode(index)) m_nodes.erase(m_nodes.begin() + (index - 1));
}

std::unique_ptr<CGifNode> CAGDoc::ReplaceNode(int index, std::unique_ptr<CGifNode> node) {
  if (!GetNode(index) || !node) return nullptr;
  std::swap(m_nodes[size_t(index - 1)], node);
  return node;
}

void CAGDoc::RebuildPalette() {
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
  RebuildPalette();
}

namespace {
// True when the first `count` new entries equal the old ones in red, green and blue.
bool SamePrefix(int count, const PALETTEENTRY* entries, int oldCount, const PALETTEENTRY* old) {
  if (count < oldCount) return false;
  for (int i = 0; i < count && i < 256; ++i) {
    if (i >= oldCount) return true;
    if (entries[i].peRed != old[i].peRed || entries[i].peGreen != old[i].peGreen || entries[i].peBlue != old[i].peBlue) {
      return false;
    }
  }
  return true;
}

void SwitchOffTransparencyAtOrBeyond(CGifNode* node, int count) {
  if (node && node->GetTransparentIndex() >= count) node->SetTransparentIndex(-1);
}
}  // namespace

void CAGDoc::ApplyLocalPalette(int frameIndex, int count, const PALETTEENTRY* entries, const PaletteBlock* oldPalette,
                               bool remap) {
  CGifNode* frame = GetFrame(frameIndex);
  if (!frame) return;
  const int oldCount = oldPalette ? oldPalette->count : 0;
  if (oldPalette && SamePrefix(count, entries, oldCount, oldPalette->entries)) {
    if (count != oldCount) {
      frame->SetLocalPalette(count, entries);
      SetModifiedFlag();
    }
    return;
  }
  frame->SetLocalPalette(count, entries);
  if (remap || count < oldCount) SwitchOffTransparencyAtOrBeyond(frame, count);
  SetModifiedFlag();
}

void CAGDoc::ApplyGlobalPalette(int count, const PALETTEENTRY* entries, bool remap, int currentFrame) {
  if (!m_header || !m_header->GetPalette()) return;
  const int oldCount = m_header->ColorCount();
  PaletteBlock old = *m_header->GetPalette();
  if (SamePrefix(count, entries, oldCount, old.entries)) {
    if (count != oldCount) {
      SetGlobalColors(count, entries);
      SetModifiedFlag();
    }
    return;
  }
  SetGlobalColors(count, entries);
  SetModifiedFlag();
  const bool smaller = count < oldCount;
  if (!remap && !smaller) return;
  const platform::CPalette none;
  const std::array<uint8_t, 256> map = platform::RemapTable(m_palette ? *m_palette : none, old.entries, 256,
                                                            remap ? 0 : count);
  const CGifNode* current = GetFrame(currentFrame);
  for (auto& node : m_nodes) {
    if (node->IsComment() || node->GetLocalPalette()) continue;
    SwitchOffTransparencyAtOrBeyond(node.get(), count);
    if (node.get() == current) continue;
    for (uint8_t& p : node->ImageRecord()->pixels) p = map[p];
  }
}

int CAGDoc::ApplyTransparentIndexToAll(int index) {
  int kept = 0;
  for (auto& node : m_nodes) {
    if (!node->IsImage()) continue;
    if (index < 0) node->SetTransparentIndex(-1);
    else if (node->GetLocalPalette()) ++kept;
    else node->SetTransparentIndex(index);
  }
  SetModifiedFlag();
  return kept;
}
