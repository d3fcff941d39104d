#pragma once
// The editor's one document: the animated GIF as a block list. List index 0 is the header,
// 1..n the nodes in file order. "Frame" n means the n-th image node counted from 0 among the
// image nodes only; comment nodes are skipped by every frame count.
#include "libs/gifcodec/ani_gif.h"
#include "libs/gifcodec/gif_records.h"
#include "libs/imaging/cpalette.h"
#include "libs/platform/document_base.h"
#include "quillet/base/failure.h"
#include "quillet/document/gif_hdr.h"
#include "quillet/document/gif_node.h"
#include "quillet/document/save_options.h"
#include "quillet/palette/palette_edit.h"

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include <vector>

class CAGDoc : public platform::CDocument {
 public:
  CAGDoc();
  ~CAGDoc() override;

  // List operations.
  CGifHdr* GetHeader() const { return m_header.get(); }
  int GetNodeCount() const { return int(m_nodes.size()); }
  int GetListSize() const { return m_header ? 1 + int(m_nodes.size()) : int(m_nodes.size()); }
  CGifNode* GetNode(int index) const;           // 1 <= index < list size, else null
  int IndexOfNode(const CGifNode* node) const;  // 1.., or -1
  int GetFrameCount() const;
  CGifNode* GetFrame(int n, int* index = nullptr) const;  // null when n >= frame count (or n < 0)
  bool HasNodes() const { return GetListSize() != 1; }

  bool AddHeader(int width, int height, int count, int background, const platform::PALETTEENTRY* entries);
  // left/top clamped to 0..2000; position -1 or past the end appends.
  bool AddImage(document::FrameSpec spec, int position = -1);
  bool AddComment(std::optional<std::string> text, int position, bool personal);
  void RemoveNode(int index);
  // Puts `node` at `index` and hands back the node that was there (the caller keeps it).
  std::unique_ptr<CGifNode> ReplaceNode(int index, std::unique_ptr<CGifNode> node);
  // Inserts a made node at list index `position` (-1 or past the end: append); false when
  // the node is null.
  bool InsertNode(int position, std::unique_ptr<CGifNode> node);
  // The node list becomes `order` (list indices 1..n). Every node of `order` is in the list
  // now or in `spare`, once; the nodes of the list that `order` leaves out go into `spare`.
  // False, nothing changed, when `order` names a node that is in neither or one twice.
  bool ArrangeNodes(const std::vector<CGifNode*>& order, std::vector<std::unique_ptr<CGifNode>>& spare);
  // The image nodes in frame order.
  std::vector<CGifNode*> FrameNodes() const;

  // The document palette: a palette object made from the header's global palette.
  void RebuildPalette();
  const platform::CPalette* GetDocPalette() const { return m_palette.get(); }
  void SetGlobalColors(int count, const platform::PALETTEENTRY* entries);
  // A palette command's result. Frame `frame` receives a new local palette, or the global
  // palette changes; when the pixels move (the palette changed and remap was asked for, or
  // it shrank) every frame on that palette is remapped with a map of its own
  // (palette::BuildFrameMap), so no pixel changes between transparent and opaque and the
  // transparent index goes where its entry went. `places`: where the command put each entry.
  void ApplyLocalPalette(int frame, int count, const platform::PALETTEENTRY* entries,
                         const document::PaletteBlock* oldPalette, bool remap, const palette::EntryPlaces& places);
  void ApplyGlobalPalette(int count, const platform::PALETTEENTRY* entries, bool remap,
                          const palette::EntryPlaces& places);
  // Every frame takes `index` (0..255) as its transparent index, except the frames with a
  // local palette, where the index would mean another colour: they keep theirs. Returns how
  // many were kept. -1 switches transparency off in every frame. Marks the document modified.
  int ApplyTransparentIndexToAll(int index);

  // A new document that cannot get its default header (no memory) fails; so does an open
  // that falls back on a new document and cannot make one. The document is then unusable
  // (CannotContinue) and the program ends with kExitNoDefaultDocument, which only the
  // program's top level does. An open fails (the document unchanged) for a missing or
  // unreadable file; a file whose blocks cannot all be made into nodes leaves a new document
  // and a message, and succeeds; a file that ends early opens with a notice.
  base::Outcome OnNewDocument();
  base::Outcome OnOpenDocument(const QString& path);
  void DeleteContents() override;
  bool CannotContinue() const { return m_cannotContinue; }
  // The last open read a file that ends early: what decoded was kept, and the open's notice
  // says so (IDS_FILE_ENDS_EARLY or IDS_FILE_ENDS_IN_FRAME). A save writes a complete file.
  bool OpenedCutShort() const { return m_openedCutShort; }
  static constexpr int kExitNoDefaultDocument = 4444;

  // Writes the document to `path` with the caller's options. A quiet save skips the clean-ups
  // and the confirmation; a failure is handed back either way, for the caller to show or not.
  base::Outcome OnSaveDocument(const QString& path, const document::DocSaveOptions& options);

  // The 60 x 60 header of a new document, on the new-document palette.
  bool CreateDefaultHeader();
  void SetNewDocumentPalette(const document::NewDocumentPalette& palette) { m_newPalette = palette; }
  const document::NewDocumentPalette& GetNewDocumentPalette() const { return m_newPalette; }

  // While set, saves show nothing and skip the checks and clean-ups (the optimiser's saves).
  bool IsQuietSave() const { return m_quietSave; }
  void SetQuietSave(bool quiet) { m_quietSave = quiet; }

  // Test seam: make the n-th allocation of this document's save record building fail (0: the
  // first; -1: none). Counted per save.
  void SetSaveAllocFailAt(int n) { m_saveAllocFailAt = n; }
  // Test seam: make the n-th allocation of this document's open node building fail (header,
  // node, local palette; 0: the first; -1: none). Counted per open.
  void SetOpenAllocFailAt(int n) { m_openAllocFailAt = n; }
  // The pixels an open may hold in all frames together; 0 (the default): a share of the
  // machine's memory, gifcodec::TotalPixelBudget().
  void SetPixelBudget(int64_t pixels) { m_pixelBudget = pixels; }
  // Opens that follow keep every frame's pixels compressed (CGifNode::IsPacked), each packed
  // as soon as it is read, when the frames together hold at least `fromPixels` (0: always;
  // -1, the default: never): for a run that reads the frames one at a time and edits nothing
  // (quillet-cli optimize), which then holds about what the file takes instead of every frame.
  void SetPackedFrames(int64_t fromPixels) { m_packFromPixels = fromPixels; }
  // Test seam: CropFrame cannot make the new node for this document.
  void SetCropAllocFail(bool fail) { m_cropAllocFail = fail; }
  bool CropAllocFails() const { return m_cropAllocFail; }

 private:
  friend class CDocOpen;
  friend class CDocSave;
  int InsertAt(int position) const;  // list index where a new node goes

  bool m_quietSave = false;
  bool m_cannotContinue = false;
  bool m_openedCutShort = false;
  document::NewDocumentPalette m_newPalette;
  int m_saveAllocFailAt = -1;
  int m_openAllocFailAt = -1;
  int64_t m_pixelBudget = 0;
  int64_t m_packFromPixels = -1;
  bool m_cropAllocFail = false;
  std::unique_ptr<platform::CPalette> m_palette;
  std::unique_ptr<CGifHdr> m_header;
  std::vector<std::unique_ptr<CGifNode>> m_nodes;  // list indices 1..n
};

namespace document {

// A file read into a block-record list whose buffers are ours (plain heap blocks). Release
// the list with FreeRecords / FreeRecordsFrom.
struct GifFileRead {
  gifcodec::ChunkList* list = nullptr;  // null: the file could not be read, `failure` says why
  base::Failure failure;                // quillet::IDS_CANNOT_OPEN with the reader's codes
  gifcodec::GifCutShort cutShort;       // a file that ends early reads as far as it decodes
  // Read packed: the image records' pixels, one per image record in list order (the
  // records' own pixel pointers are then null).
  std::vector<imaging::PackedPixels> packed;
};
// `pixelBudget`: what all frames together may hold (0: gifcodec::TotalPixelBudget()).
// `packFromPixels`: the frames are read packed when together they hold at least that many
// pixels (0: always; -1: never).
GifFileRead ReadGifFile(const QString& path, int64_t pixelBudget = 0, int64_t packFromPixels = -1);
// Frees the screen entries, application data and local entries, then the list; pixels and
// comment texts are the taker's (a node adopts them).
void FreeRecords(gifcodec::ChunkList* list);
// As FreeRecords for records before `first`; records from `first` on lose every buffer.
void FreeRecordsFrom(gifcodec::ChunkList* list, int first);

}  // namespace document
