#pragma once
// The preview's picture (control 1046): the logical screen at one image pixel per screen
// pixel, centred where it is smaller than the window, with scroll bars where it is not.
//
// While stopped it paints the background and the current frame, outlined. While playing it
// copies what the play has put up (CPreviewScreen), so that uncovering or scrolling the
// window during play shows the picture as it was last shown.
#include "libs/imaging/imaging_types.h"
#include "quillet/image/view_geometry.h"

#include <QAbstractScrollArea>
#include <memory>

class CPreviewDlg;
class CPreviewFile;
class CPreviewScreen;

class CPreviewView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  explicit CPreviewView(QWidget* parent = nullptr);
  ~CPreviewView() override;

  // The owning dialog (keys go to it) and the file shown; the bars are laid out anew.
  void Attach(CPreviewDlg* dialog, const CPreviewFile* file);
  void SetActive(bool active) { m_active = active; }
  bool IsActive() const { return m_active; }

  image::ViewGeometry Geometry() const;
  // Client area covered by the picture.
  PixelBox ImageRect() const { return Geometry().ImageRect(); }
  void LayoutBars();

  // Play: puts frame k up (0 starts a pass). False, with the grey "Insufficient memory."
  // area, when it could not be drawn.
  bool ShowPlayFrame(int k);
  void EndPlay();
  // Test seam: the next play finds no memory for its off-screen picture.
  void FailNextPicture() { m_failNextPicture = true; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool event(QEvent* event) override;

 private:
  void PaintStill(QPainter& painter, const PixelBox& area);
  void PaintOutline(QPainter& painter);
  void PaintNoMemory(QPainter& painter, const QRect& area);
  void ShowNoMemory();
  void RefreshArea(const QRect& screenArea);

  CPreviewDlg* m_dialog = nullptr;
  const CPreviewFile* m_file = nullptr;
  bool m_active = true;
  bool m_noMemory = false;  // the last play draw failed: the view is grey
  bool m_failNextPicture = false;
  bool m_reported = false;                  // a refused paint has been reported (once until one succeeds)
  std::unique_ptr<CPreviewScreen> m_shown;  // while playing: the logical screen as shown
  ZPoint m_scroll;                          // scroll positions, view pixels
  QSize m_laidOutSize;
};
