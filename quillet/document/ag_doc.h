#pragma once
// The editor's one document: the animated GIF as a block list. List index 0 is the header,
// 1..n the nodes in file order. "Frame" n means the n-th image node counted from 0 among the
// image nodes only; comment nodes are skipped by every frame count.
#include "libs/gifcodec/gif_records.h"
#include "libs/platform/cpalette.h"
#include "libs/platform/document_base.h"
#include "quillet/document/gif_hdr.h"
#include "quillet/document/gif_node.h"

#include <QString>
#include <functional>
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
  CGifNode* GetNode(int index) const;          // 1 <= index < list size, else null
  int IndexOfNode(const CGifNode* node) const;  // 1.., or -1
  int GetFrameCount() const;
  CGifNode* GetFrame(int n, int* index = nullptr) const;  // null when n >= frame count
  CGifNode* GetCurrentFrame() const;  // the frame the main window shows; null without one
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
  // The current frame receives a new local palette; its pixels were remapped by the caller.
  void ApplyLocalPalette(int count, const platform::PALETTEENTRY* entries, const PaletteBlock* oldPalette,
                         bool remap);
  // The global palette changes; frames on it (other than the current one) are remapped.
  void ApplyGlobalPalette(int count, const platform::PALETTEENTRY* entries, bool remap);

  // CDocument.
  bool OnNewDocument() override;
  bool OnOpenDocument(const QString& path) override;
  bool OnSaveDocument(const QString& path) override;
  void DeleteContents() override;

  bool CreateDefaultHeader();
  // Save As dialog, then OnSaveDocument; true when saved.
  bool SaveAs();
  // The compatibility report; true to go on saving.
  bool CheckCompatibility();

  // While set, saves show nothing and skip the checks and clean-ups (the optimiser's saves).
  bool IsQuietSave() const { return m_quietSave; }
  void SetQuietSave(bool quiet) { m_quietSave = quiet; }

  // Test seam: make the n-th allocation of the save's record building fail (0: the first;
  // -1: none). Counted per save.
  static void SetSaveAllocFailAt(int n);
  // Test seam: make the n-th allocation of an open's node building fail (header, node,
  // local palette; 0: the first; -1: none). Counted per open.
  static void SetOpenAllocFailAt(int n);

 private:
  friend class CDocOpen;
  friend class CDocSave;
  int InsertAt(int position) const;  // list index where a new node goes

  bool m_quietSave = false;
  std::unique_ptr<platform::CPalette> m_palette;
  std::unique_ptr<CGifHdr> m_header;
  std::vector<std::unique_ptr<CGifNode>> m_nodes;  // list indices 1..n
};

// Reads a file into a block-record list whose buffers are ours (plain heap blocks); null on
// failure (message quillet::IDS_CANNOT_OPEN when showErrors). Release with FreeRecords / FreeRecordsFrom.
gifsa::ChunkList* ReadGifFile(const QString& path, bool showErrors);
// Frees the screen entries, application data and local entries, then the list; pixels and
// comment texts are the taker's (a node adopts them).
void FreeRecords(gifsa::ChunkList* list);
// As FreeRecords for records before `first`; records from `first` on lose every buffer.
void FreeRecordsFrom(gifsa::ChunkList* list, int first);

// Process-wide state shared with the main window (there is one per process).
namespace docstate {
// The main window's choice of frame (0-based among frames, -1 none).
void SetCurrentFrameSource(std::function<int()> source);
// The main window's preview flag: saves are quiet and keep the modified flag.
void SetPreviewFlag(bool on);
bool PreviewFlag();
// Runs the optimiser after a successful save when the settings ask for it; `usePresets`
// chooses the presets entry instead of the wizard. Installed by the optimiser.
void SetOptimiseAfterSaveHook(std::function<void(CAGDoc&, bool usePresets)> hook);
bool IsOptimisingAfterSave();  // true while that hook runs
}  // namespace docstate
