#pragma once
// One block of the file after the header: an image (descriptor, graphic control values,
// 8-bit pixels, optional local palette and source path) or a comment.
#include "quillet/document/palette_block.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace document {

struct GifCommentRecord {
  std::optional<std::string> text;  // bytes as in the file; absent: no text at all
  bool personal = false;            // the personal comment the editor writes
};

struct GifImageRecord {
  int transparent = -1;  // -1: no transparency, else 0..255
  int delay = 0;         // hundredths of a second, 0..65535
  int disposal = 0;      // 0 none, 1 keep, 2 to background, 3 to previous
  int left = 0, top = 0;
  int width = 0, height = 0;
  bool interlaced = false;                     // kept as read, written back
  bool userInput = false;                      // kept as read, written back
  std::vector<uint8_t> pixels;                 // width × height indices, row stride = width
  std::unique_ptr<PaletteBlock> localPalette;  // null: the image uses the global palette
  std::optional<QString> sourcePath;           // from the name extension, only written back
};

// An image node's values by name; what is not named keeps its default.
struct FrameSpec {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels{};  // width x height palette indices, row by row
  int left = 0;                   // offset in the logical screen
  int top = 0;
  bool interlaced = false;
  int transparent = -1;  // the transparent index; -1: none
  int delay = 0;         // hundredths of a second
  int disposal = 0;      // 0 unspecified, 1 keep, 2 background, 3 previous
  bool userInput = false;
  QString nameOrPath{};      // the node's name; empty: "Frame"
  bool namedByPath = false;  // nameOrPath is the source path and the name its file-name part
};

}  // namespace document

class CGifNode {
 public:
  static constexpr int kMaxNameLength = 347;

  CGifNode() = default;

  // A copy of every field (pixels, local palette, name, source path, remembered index); null
  // when memory runs out. The frame commands' Duplicate makes its copy with it.
  std::unique_ptr<CGifNode> Clone() const;

  // Both free the record the node had. Names: given, or "Personal comment"/"Comment"/"Frame".
  bool MakeComment(std::optional<std::string> text, const QString& name, bool personal);
  bool MakeImage(document::FrameSpec spec);

  // Comments.
  bool IsComment() const { return m_comment != nullptr; }
  bool IsImage() const { return m_image != nullptr; }
  bool IsPersonalComment() const { return m_comment && m_comment->personal; }
  void SetCommentText(std::optional<std::string> text);
  // Null when the node is no comment or the comment has no text.
  const char* GetCommentText() const;

  // Images (neutral values for a comment node).
  int GetTransparentIndex() const { return m_image ? m_image->transparent : -1; }
  int GetDelay() const { return m_image ? m_image->delay : 0; }
  int GetDisposal() const { return m_image ? m_image->disposal : 0; }
  void GetOffset(int& left, int& top) const;
  void GetSize(int& width, int& height) const;
  QRect GetFrameRect() const;  // (left, top, width, height) in logical-screen pixels
  bool IsInterlaced() const { return m_image && m_image->interlaced; }
  bool GetUserInput() const { return m_image && m_image->userInput; }
  uint8_t* GetPixels() { return m_image ? m_image->pixels.data() : nullptr; }
  const uint8_t* GetPixels() const { return m_image ? m_image->pixels.data() : nullptr; }

  // i <= -1: switches transparency off, remembering the index it had. Else min(i, 255).
  void SetTransparentIndex(int i);
  int GetRememberedTransparentIndex() const { return m_rememberedTransparent; }
  void SetDelay(int delay);      // clamped to 0..65535
  void SetDisposal(int method);  // 0..3, anything else 0
  void SetOffset(int left, int top);

  const QString* GetSourcePath() const;  // null: none (or a comment node)
  void SetSourcePath(std::optional<QString> path);

  // Null for a comment or an image on the global palette.
  const document::PaletteBlock* GetLocalPalette() const { return m_image ? m_image->localPalette.get() : nullptr; }
  // A palette object made from the local palette; null when there is none.
  std::unique_ptr<platform::CPalette> MakeLocalPaletteHandle() const;
  // Count word max(count, 2); `count` entries copied. False for a comment node.
  bool SetLocalPalette(int count, const platform::PALETTEENTRY* entries);

  // marks[256]: 0 unused, 1 used by an opaque pixel, 2 the transparent index when a pixel has it.
  void MarkUsedIndices(uint8_t marks[256]) const;

  void ToFramePoint(QPoint& p) const;
  void ToFrameRect(QRect& r) const;
  // Normalises r and intersects it with (0, 0, width, height); false (r unchanged) when empty.
  bool ClipToImage(QRect& r) const;

  // rgb covers rect (logical-screen coordinates) at 3 bytes per pixel. Colours come from the
  // local palette when there is one, else from `palette` (256 entries).
  void DrawToRgb(const platform::PALETTEENTRY* palette, const QRect& rect, uint8_t* rgb, bool bgr) const;
  void DrawOpaqueToRgb(const platform::PALETTEENTRY* palette, const QRect& rect, uint8_t* rgb, bool bgr) const;
  // indices covers rect at 1 byte per pixel; transparent pixels are left untouched.
  void CopyIndicesTo(const QRect& rect, uint8_t* indices) const;

  const QString& GetName() const { return m_name; }
  void SetName(const QString& name);  // kept to its first 347 characters

  // Direct access for the document's load and save code.
  document::GifImageRecord* ImageRecord() { return m_image.get(); }
  const document::GifImageRecord* ImageRecord() const { return m_image.get(); }
  const document::GifCommentRecord* CommentRecord() const { return m_comment.get(); }

 private:
  void Draw(const platform::PALETTEENTRY* palette, const QRect& rect, uint8_t* rgb, bool bgr, bool opaque) const;

  int m_rememberedTransparent = 0;
  std::unique_ptr<document::GifCommentRecord> m_comment;
  std::unique_ptr<document::GifImageRecord> m_image;
  QString m_name;
};
