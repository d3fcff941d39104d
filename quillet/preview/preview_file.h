#pragma once
// The file the preview plays, read again from disk so that what is shown is what the file
// holds: the logical screen with its palette and looping, and the image blocks in file order
// (comments are not kept).
#include "quillet/base/failure.h"
#include "quillet/document/gif_hdr.h"
#include "quillet/document/gif_node.h"

#include <QString>
#include <memory>
#include <vector>

class CPreviewFile {
 public:
  // Reads `path`; on failure the file is empty and the outcome says why: 23035 missing file,
  // 23001 unreadable (from the reader), 23054 no frames, 23001 with common string 1001 when
  // a frame cannot be made.
  base::Outcome Load(const QString& path);

  const CGifHdr* Header() const { return m_header.get(); }
  int FrameCount() const { return int(m_frames.size()); }
  const CGifNode& Frame(int k) const { return *m_frames[size_t(k)]; }
  // Loop count 0..65535 (plays count + 1 times) and the infinite flag (a looping block
  // holding 0); without a looping block: 0 and not infinite, one pass.
  int LoopCount() const { return m_header ? m_header->LoopCount() : 0; }
  bool IsInfinite() const { return m_header && m_header->IsInfiniteLoop(); }

  // Test seam: the n-th node (header first, 0-based) of this file's loads cannot be made; -1 none.
  void SetMakeFailAt(int n) { m_makeFailAt = n; }

 private:
  void Clear();

  std::unique_ptr<CGifHdr> m_header;
  std::vector<std::unique_ptr<CGifNode>> m_frames;
  int m_makeFailAt = -1;
};
