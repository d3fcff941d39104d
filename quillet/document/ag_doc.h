#pragma once
// The editor's one document: the animated GIF as a block list. List index 0 is the header,
// 1..n the nodes in file order. "Frame" n means the n-th image node counted from 0 among the
// image nodes only; comment nodes are skipped by every frame count.
#include "libs/gifcodec/gif_records.h"
#include "libs/imaging/cpalette.h"
#include "libs/platform/document_base.h"
#include "quillet/document/gif_hdr.h"
#include "quillet/document/gif_node.h"
#include "quillet/document/save_options.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>

namespace gifsa {
struct GifCutShort;
}
#include <vector>

class CAGDoc : public platform::CDocument {
 public:
  CAGDoc();
  ~CAGDoc() override;

  // List operations.
  CGifHdr* GetHeader() const { return m_header.get(); }
  int GetNodeCount() const { return int(m_nodes.size()); }
  int GetListSize() const { return m_header ? 1 + int(m_nodes.size()) : int(m_nodes.size()); }
  CGifNode* GetNode(int index) const;          // 1 <= index < list size, else null
  int IndexOfNode(const CGifNode* node) const;  // 1.., or -1
  int GetFrameCount() const;
  CGifNode* GetFrame(int n, int* index = nullptr) const;  // null when n >= frame count (or n < 0)
  bool HasNodes() const { return GetListSize() != 1; }

  bool AddHeader(int width, int height, int count, int background, const platform::PALETTEENTRY* entries);
  // left/top clamped to 0..2000; position -1 or past the end appends.
  bool AddImage(int width, int height, std::vector<uint8_t> pixels, int left, int top, bool interlaced,
                int transparent, int delay, int disposal, bool userInput, int position, bool namedByPath,
                const QString& nameOrPath);
  bool AddComment(std::optional<std::string> text, int position, bool personal);
  void RemoveNode(int index);
  // Puts `node` at `index` and hands back the node that was there (the caller keeps it).
  std::unique_ptr<CGifNode> ReplaceNode(int index, std::unique_ptr<CGifNode> node);
  // Inserts a made node at list index `position` (-1 or past the end: append); false when
  // the node is null.
  bool InsertNode(int position, std::unique_ptr<CGifNode> node);

  // The document palette: a palette object made from the header's global palette.
  void RebuildPalette();
  const platform::CPalette* GetDocPalette() const { return m_palette.get(); }
  void SetGlobalColors(int count, const platform::PALETTEENTRY* entries);
  // Frame `frame` (the one the main window shows) receives a new local palette; its pixels
  // were remapped by the caller.
  void ApplyLocalPalette(int frame, int count, const platform::PALETTEENTRY* entries, const PaletteBlock* oldPalette,
                         bool remap);
  // The global palette changes; frames on it other than `currentFrame` (remapped by the
  // caller; -1 none) are remapped.
  void ApplyGlobalPalette(int count, const platform::PALETTEENTRY* entries, bool remap, int currentFrame);
  // Every frame takes `index` (0..255) as its transparent index, except the frames with a
  // local palette, where the index would mean another colour: they keep theirs. Returns how
  // many were kept. -1 switches transparency off in every frame. Marks the document modified.
  int ApplyTransparentIndexToAll(int index);

  // CDocument. A new document that cannot get its default header (no memory) reports it and
  // returns false; so does an open that falls back on a new document and cannot make one.
  // The document is then unusable (CannotContinue) and the program ends with
  // kExitNoDefaultDocument, which only the program's top level does.
  bool OnNewDocument() override;
  bool OnOpenDocument(const QString& path) override;
  void DeleteContents() override;
  bool CannotContinue() const { return m_cannotContinue; }
  // The last open read a file that ends early: what decoded was kept and the user told once
  // (IDS_FILE_ENDS_EARLY or IDS_FILE_ENDS_IN_FRAME). A save writes a complete file.
  bool OpenedCutShort() const { return m_openedCutShort; }
  static constexpr int kExitNoDefaultDocument = 4444;

  // Writes the document to `path` with the caller's options; messages unless quiet.
  bool OnSaveDocument(const QString& path, const DocSaveOptions& options);

  // The 60 x 60 header of a new document, on the new-document palette.
  bool CreateDefaultHeader();
  void SetNewDocumentPalette(const NewDocumentPalette& palette) { m_newPalette = palette; }
  const NewDocumentPalette& GetNewDocumentPalette() const { return m_newPalette; }

  // While set, saves show nothing and skip the checks and clean-ups (the optimiser's saves).
  bool IsQuietSave() const { return m_quietSave; }
  void SetQuietSave(bool quiet) { m_quietSave = quiet; }

  // Test seam: make the n-th allocation of this document's save record building fail (0: the
  // first; -1: none). Counted per save.
  void SetSaveAllocFailAt(int n) { m_saveAllocFailAt = n; }
  // Test seam: make the n-th allocation of this document's open node building fail (header,
  // node, local palette; 0: the first; -1: none). Counted per open.
  void SetOpenAllocFailAt(int n) { m_openAllocFailAt = n; }

 private:
  friend class CDocOpen;
  friend class CDocSave;
  int InsertAt(int position) const;  // list index where a new node goes

  bool m_quietSave = false;
  bool m_cannotContinue = false;
  bool m_openedCutShort = false;
  NewDocumentPalette m_newPalette;
  int m_saveAllocFailAt = -1;
  int m_openAllocFailAt = -1;
  std::unique_ptr<platform::CPalette> m_palette;
  std::unique_ptr<CGifHdr> m_header;
  std::vector<std::unique_ptr<CGifNode>> m_nodes;  // list indices 1..n
};

// Reads a file into a block-record list whose buffers are ours (plain heap blocks); null on
// failure (message quillet::IDS_CANNOT_OPEN when showErrors). Release with FreeRecords / FreeRecordsFrom.
// A file that ends early reads as far as it decodes; `cutShort` (when given) says what was kept.
gifsa::ChunkList* ReadGifFile(const QString& path, bool showErrors, gifsa::GifCutShort* cutShort = nullptr);
// Frees the screen entries, application data and local entries, then the list; pixels and
// comment texts are the taker's (a node adopts them).
void FreeRecords(gifsa::ChunkList* list);
// As FreeRecords for records before `first`; records from `first` on lose every buffer.
void FreeRecordsFrom(gifsa::ChunkList* list, int first);
