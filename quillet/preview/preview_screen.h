#pragma once
// The logical screen as the play has put it up, kept off the screen so that the view can
// copy any part of it at any time (uncovered, scrolled).
//
// Each pass starts afresh on the background, as a web browser shows a looping file: frame 0
// over the background. Every later frame k goes up in two steps, each rendered from the file
// through the display queue and the shared tile buffer: the area of frame k - 1 after its
// disposal (2 background, 3 what was there before it), then frame k over what is shown,
// through its transparent pixels. So a frame costs its own area, however long the file.
#include <QImage>
#include <QRect>

class CPreviewFile;

class CPreviewScreen {
 public:
  explicit CPreviewScreen(const CPreviewFile& file) : m_file(file) {}

  // Puts frame k up (0 starts a pass); *changed receives the screen area that changed.
  // False when there is no memory for the picture or the display queue refused.
  bool Show(int k, QRect* changed);
  const QImage& Image() const { return m_image; }

  // Test seam: the picture of this screen cannot be made.
  void FailPicture() { m_failPicture = true; }

 private:
  bool StartPass();
  bool Render(int layer, int k, const QRect& area);

  const CPreviewFile& m_file;
  QImage m_image;  // RGB888, the logical screen's size
  bool m_failPicture = false;
};
