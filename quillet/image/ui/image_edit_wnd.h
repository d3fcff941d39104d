#pragma once
// The image edit window: the image view with the editing tools, the frame backup that a
// cancelled drag restores, the palette remap and the undo list. It edits the current frame's
// own index array in place and reports to the main dialog with notifications 13 (the undo
// list changed) and 15 (pick mode read an index).
#include "quillet/image/edit_tools.h"
#include "quillet/image/ui/image_view.h"
#include "quillet/image/undo_list.h"

#include <QTimer>

class CImageEditWnd : public CImageView, private image::IToolView, private image::IUndoCanvas {
  Q_OBJECT
 public:
  explicit CImageEditWnd(QWidget* parent = nullptr);
  ~CImageEditWnd() override;

  // Takes the frame's pixels (edited in place). resetUndo starts a new undo list first.
  // False when the undo file cannot be made or the backup not allocated.
  bool LoadFrame(int layout, uint8_t* pixels, int width, int height, const platform::CPalette* palette, bool resetUndo);
  // The same for a frame node, which the view then paints over the logical screen.
  bool LoadFrame(int layout, CGifNode* node, const platform::CPalette* palette, bool resetUndo);

  void SetDocument(CAGDoc* doc) override;

  // Written by the main dialog.
  void SetTool(int tool);
  int Tool() const { return m_tools.Tool(); }
  void SetForeground(uint8_t index) { m_tools.SetForeground(index); }
  void SetBackground(uint8_t index) { m_tools.SetBackground(index); }
  uint8_t Foreground() const { return m_tools.Foreground(); }
  uint8_t Background() const { return m_tools.Background(); }
  void SetTransparentIndex(int index) { m_tools.SetTransparentIndex(index); }  // -1: none
  // 0..255; a fill with the mouse takes the stored similarity setting at its press.
  void SetSimilarity(int value) { m_tools.SetSimilarity(value); }
  void SetUndoHost(image::IUndoFrameHost* host);
  int PickedIndex() const { return m_tools.PickedIndex(); }

  // The main dialog stops being the active window: a drag in progress is cancelled.
  void CancelDrag();
  // After a palette change of the current frame; 0 when nothing changed, else 1.
  int RemapToPalette(int newCount, platform::CPalette& newPalette, int oldCount, const platform::CPalette& oldPalette,
                     bool remap);

  // Undo list (each successful step sends quillet::QN_UNDO_CHANGED).
  bool ResetUndo();
  template <image::UndoValueStep Step>
  bool RecordStep(const Step& step) {
    if (!m_undo.RecordStep(step)) return false;
    NotifyUndoChanged();
    return true;
  }
  bool RecordStep(std::unique_ptr<CGifNode> replacedNode);
  bool RecordStep(std::unique_ptr<document::FrameEdit> frameEdit);
  // A step that cannot be read back is shown here, once.
  bool Undo();
  bool Redo();
  bool IsUndoAvailable() const { return m_undo.IsUndoAvailable(); }
  bool IsRedoAvailable() const { return m_undo.IsRedoAvailable(); }
  const CUndoList& UndoList() const { return m_undo; }
  const CEditTools& Tools() const { return m_tools; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void PaintOverlay(QPainter& painter) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // IToolView and IUndoCanvas.
  void RedrawFrameRect(const PixelBox& frameRect) override;
  void RedrawAll() override;
  void BandChanged() override;
  void Notify(int code) override;
  void NotifyUndoChanged();
  void MarkModified() override;
  void ShowFailure(const base::Failure& failure) override;
  uint8_t* CanvasPixels() override { return m_pixels; }
  int CanvasWidth() const override { return m_width; }
  int CanvasHeight() const override { return m_height; }

  ZPoint FramePoint(QPoint windowPoint) const;  // not clamped
  PixelBox BandWindowRect() const;
  // The part of the frame's window rectangle that shows; auto-scroll starts outside it.
  PixelBox VisibleFrameRect() const;
  // What a dragging pointer is held on: the visible part, or the whole rectangle when none shows.
  PixelBox DragRect() const;
  void UpdateCursor(QPoint windowPoint);
  void AutoScrollStep();
  void StopAutoScroll() { m_autoScroll.stop(); }

  image::IUndoFrameHost* m_host = nullptr;
  CUndoList m_undo;
  CEditTools m_tools;
  QTimer m_autoScroll;   // repeats the auto-scroll step while the pointer stays outside
  QPoint m_lastPointer;  // viewport coordinates of the last move during a drag
  PixelBox m_bandShown;  // window rectangle of the band drawn last (empty: none)
};
