/*
 * Implements a list node that holds either a comment record or an image record, never both, plus a
 * name. MakeComment and MakeImage drop the previous record and build the new one; until one of
 * them succeeds, getters give neutral values and most setters do nothing. An image stores one
 * palette index per pixel, row by row, together with its place on the logical screen. The drawing
 * methods take rectangles in screen coordinates, cut them to the frame and convert to pixel
 * offsets, whereas ClipToImage expects frame coordinates.
 */
#include "quillet/document/gif_node.h"

#include "libs/common/path_helpers.h"
#include "quillet/base/messages.h"
#include "quillet/document/row_convert.h"
#include "quillet/resources/quillet_ids.h"

#include <algorithm>
#include <cstring>
#include <new>

using namespace document;

using namespace quillet;

using platform::PALETTEENTRY;

namespace {}  // namespace

// The records are copied in depth, pixels and local palette included, so the copy shares nothing
// that a later edit of either node could change. Running out of memory gives null instead of an
// exception.
std::unique_ptr<CGifNode> CGifNode::Clone() const {
  try {
    auto copy = std::make_unique<CGifNode>();
    copy->m_rememberedTransparent = m_rememberedTransparent;
    copy->m_name = m_name;
    if (m_comment) copy->m_comment = std::make_unique<GifCommentRecord>(*m_comment);
    if (m_image) {
      const GifImageRecord& r = *m_image;
      auto image = std::make_unique<GifImageRecord>();
      image->transparent = r.transparent;
      image->delay = r.delay;
      image->disposal = r.disposal;
      image->left = r.left;
      image->top = r.top;
      image->width = r.width;
      image->height = r.height;
      image->interlaced = r.interlaced;
      image->userInput = r.userInput;
      image->pixels = r.pixels;
      if (r.localPalette) image->localPalette = std::make_unique<PaletteBlock>(*r.localPalette);
      image->sourcePath = r.sourcePath;
      copy->m_image = std::move(image);
    }
    return copy;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void CGifNode::SetName(const QString& name) { m_name = name.left(kMaxNameLength); }

// The old record is gone before the new one is allocated, so after a failure the node holds
// neither comment nor image. An empty name is replaced by a standard text that depends on
// `personal`.
bool CGifNode::MakeComment(std::optional<std::string> text, const QString& name, bool personal) {
  m_comment.reset();
  m_image.reset();
  m_comment.reset(new (std::nothrow) GifCommentRecord);
  if (!m_comment) return false;
  m_comment->text = std::move(text);
  m_comment->personal = personal;
  SetName(!name.isEmpty() ? name : base::LoadMessageText(personal ? IDS_PERSONAL_COMMENT : IDS_COMMENT));
  return true;
}

// `spec.pixels` must hold width * height indices, because drawing and copying compute offsets from
// the size without checking the vector. As in MakeComment, a failure leaves the node empty.
bool CGifNode::MakeImage(FrameSpec spec) {
  m_comment.reset();
  m_image.reset();
  m_rememberedTransparent = 0;
  m_image.reset(new (std::nothrow) GifImageRecord);
  if (!m_image) return false;
  GifImageRecord& r = *m_image;
  r.transparent = spec.transparent;
  r.delay = spec.delay;
  r.disposal = spec.disposal;
  r.left = spec.left;
  r.top = spec.top;
  r.width = spec.width;
  r.height = spec.height;
  r.interlaced = spec.interlaced;
  r.userInput = spec.userInput;
  r.pixels = std::move(spec.pixels);
  // Only a name given as a path is kept as the source path, and the node then takes its name from
  // that path. Any other text becomes the name alone.
  if (spec.namedByPath && !spec.nameOrPath.isEmpty()) {
    r.sourcePath = spec.nameOrPath;
    QString name;
    common::zfdSplitPathname(spec.nameOrPath, &name, nullptr);
    SetName(name);
  } else {
    SetName(!spec.nameOrPath.isEmpty() ? spec.nameOrPath : base::LoadMessageText(IDS_FRAME));
  }
  return true;
}

void CGifNode::SetCommentText(std::optional<std::string> text) {
  if (m_comment) m_comment->text = std::move(text);
}

// Null means there is no text, which differs from an empty text. The pointer belongs to the node
// and must not be used after the text is replaced or the node is gone.
const char* CGifNode::GetCommentText() const {
  return (m_comment && m_comment->text) ? m_comment->text->c_str() : nullptr;
}

void CGifNode::GetOffset(int& left, int& top) const {
  left = m_image ? m_image->left : 0;
  top = m_image ? m_image->top : 0;
}

void CGifNode::GetSize(int& width, int& height) const {
  width = m_image ? m_image->width : 0;
  height = m_image ? m_image->height : 0;
}

// A node without an image gives an empty rectangle, so intersecting with it leaves nothing.
QRect CGifNode::GetFrameRect() const {
  return m_image ? QRect(m_image->left, m_image->top, m_image->width, m_image->height) : QRect();
}

void CGifNode::SetTransparentIndex(int i) {
  if (!m_image) return;
  if (i <= -1) {
    // The index is remembered when transparency is switched off. Going from 5 to -1 stores 5, and
    // a second -1 does not overwrite it.
    if (m_image->transparent != -1) m_rememberedTransparent = m_image->transparent;
    m_image->transparent = -1;
  } else {
    m_image->transparent = std::min(i, 255);
  }
}

void CGifNode::SetDelay(int delay) {
  if (m_image) m_image->delay = std::clamp(delay, 0, 65535);
}

void CGifNode::SetDisposal(int method) {
  // An unknown method becomes 0 and is not moved to the nearest valid one.
  if (m_image) m_image->disposal = (method >= 0 && method <= 3) ? method : 0;
}

void CGifNode::SetOffset(int left, int top) {
  if (!m_image) return;
  m_image->left = left;
  m_image->top = top;
}

const QString* CGifNode::GetSourcePath() const {
  return (m_image && m_image->sourcePath) ? &*m_image->sourcePath : nullptr;
}

void CGifNode::SetSourcePath(std::optional<QString> path) {
  if (m_image) m_image->sourcePath = std::move(path);
}

std::unique_ptr<platform::CPalette> CGifNode::MakeLocalPaletteHandle() const {
  const PaletteBlock* block = GetLocalPalette();
  if (!block) return nullptr;
  auto palette = std::make_unique<platform::CPalette>();
  // The stored count is limited to the block's 256 entries, and at least one entry is passed on.
  const int count = std::clamp(int(block->count), 1, 256);
  if (!palette->CreatePalette(std::vector<PALETTEENTRY>(block->entries, block->entries + count))) return nullptr;
  return palette;
}

bool CGifNode::SetLocalPalette(int count, const PALETTEENTRY* entries) {
  if (!m_image) return false;
  if (!m_image->localPalette) {
    m_image->localPalette.reset(new (std::nothrow) PaletteBlock);
    if (!m_image->localPalette) return false;
  }
  PaletteBlock& block = *m_image->localPalette;
  // Clearing comes before the copy, so `entries` must not point into this node's own local
  // palette.
  block.Clear();
  count = std::clamp(count, 0, 256);
  // The block's count is at least 2 even if fewer colours are given; with a count of 1, one entry
  // is copied and the second stays cleared.
  block.count = uint16_t(std::max(count, 2));
  if (entries) std::copy_n(entries, count, block.entries);
  return true;
}

// Sets 0 for an unused index, 1 for a used one and 2 for a transparent index that occurs. With the
// pixels 3, 3, 7 and transparent index 7, marks[3] is 1 and marks[7] is 2. Without an image
// `marks` is not written at all.
void CGifNode::MarkUsedIndices(uint8_t marks[256]) const {
  if (!m_image) return;
  std::memset(marks, 0, 256);
  const int transparent = m_image->transparent;
  // The 2 is set in advance so that the loop can recognise the transparent index; it is taken back
  // at the end if no pixel used it.
  if (transparent >= 0 && transparent < 256) marks[transparent] = 2;
  bool transparentUsed = false;
  for (uint8_t index : m_image->pixels) {
    if (marks[index] == 0) {
      marks[index] = 1;
    } else if (marks[index] == 2) {
      transparentUsed = true;
    }
  }
  if (transparent >= 0 && transparent < 256 && !transparentUsed) marks[transparent] = 0;
}

void CGifNode::ToFramePoint(QPoint& p) const {
  if (m_image) p -= QPoint(m_image->left, m_image->top);
}

void CGifNode::ToFrameRect(QRect& r) const {
  if (m_image) r.translate(-m_image->left, -m_image->top);
}

bool CGifNode::ClipToImage(QRect& r) const {
  if (!m_image) return false;
  // normalized() lets a rectangle dragged up or to the left count as well. `r` is changed only on
  // success.
  const QRect clipped = r.normalized().intersected(QRect(0, 0, m_image->width, m_image->height));
  if (clipped.isEmpty()) return false;
  r = clipped;
  return true;
}

void CGifNode::Draw(const PALETTEENTRY* palette, const QRect& rect, uint8_t* rgb, bool bgr, bool opaque) const {
  if (!m_image || !rgb) return;
  const QRect part = rect.intersected(GetFrameRect());
  if (part.isEmpty()) return;
  // A local palette takes precedence, so `palette` may be null for a frame that has one.
  const PALETTEENTRY* colors = m_image->localPalette ? m_image->localPalette->entries : palette;
  if (!colors) return;
  // No pixel index equals -1, so an opaque drawing has no transparent pixels.
  const int transparent = opaque ? -1 : m_image->transparent;
  const int stride = 3 * rect.width();
  for (int y = part.top(); y <= part.bottom(); ++y) {
    // Widening to 64 bits keeps the row offset from overflowing int in large images. For a frame
    // 50 wide at left 10, the fourth row from x = 15 starts at 3 * 50 + 5 = 155.
    const uint8_t* src =
        m_image->pixels.data() + int64_t(y - m_image->top) * m_image->width + (part.left() - m_image->left);
    uint8_t* dst = rgb + int64_t(y - rect.top()) * stride + 3 * (part.left() - rect.left());
    IndicesToRgbRow(src, part.width(), colors, dst, transparent, bgr);
  }
}

void CGifNode::DrawToRgb(const PALETTEENTRY* palette, const QRect& rect, uint8_t* rgb, bool bgr) const {
  Draw(palette, rect, rgb, bgr, false);
}

void CGifNode::DrawOpaqueToRgb(const PALETTEENTRY* palette, const QRect& rect, uint8_t* rgb, bool bgr) const {
  Draw(palette, rect, rgb, bgr, true);
}

void CGifNode::CopyIndicesTo(const QRect& rect, uint8_t* indices) const {
  if (!m_image || !indices) return;
  const QRect part = rect.intersected(GetFrameRect());
  if (part.isEmpty()) return;
  for (int y = part.top(); y <= part.bottom(); ++y) {
    const uint8_t* src =
        m_image->pixels.data() + int64_t(y - m_image->top) * m_image->width + (part.left() - m_image->left);
    // `indices` covers all of `rect` at one byte per pixel; places outside the frame are not
    // written, so the caller has to fill them beforehand.
    uint8_t* dst = indices + int64_t(y - rect.top()) * rect.width() + (part.left() - rect.left());
    CopyKeyedRow(src, src, part.width(), 1, dst, m_image->transparent);
  }
}
