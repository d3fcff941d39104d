#pragma once
// The palette window: the working palette as a grid of colour cells with a multiple
// selection. It only draws the palette it is given and tells its dialog (notification 3)
// when the user changed the selection; it never changes a colour.
#include "quillet/palette/palette_layout.h"

#include <QWidget>

namespace platform {
class CPalette;
}

class CPaletteWnd : public QWidget {
  Q_OBJECT
 public:
  // The only style the editor uses: multiple selection. 0 = not set up yet.
  static constexpr int kMultiSelStyle = 0x2004;
  // Width of the sunken client edge; positions of cells are client coordinates inside it.
  static constexpr int kClientEdge = 2;

  explicit CPaletteWnd(QWidget* parent = nullptr);

  bool SetStyle(int style);
  // Shows the first `count` entries of `palette`, which the window does not own and which
  // must outlive it or be replaced. See CPaletteLayout::SetEntryCount for the selection.
  bool SetPalette(int count, const platform::CPalette* palette, bool keepSelection);
  int SetCurSel(int index);
  int GetSelCount() const { return m_layout.GetSelCount(); }
  int GetSelItems(int maxItems, int* out) const { return m_layout.GetSelItems(maxItems, out); }
  // In client coordinates (inside the client edge).
  QRect GetCellRect(int index) const { return m_layout.GetCellRect(index); }

  const CPaletteLayout& Layout() const { return m_layout; }
  QSize ClientSize() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Relayout();
  void PaintCells(QPainter& painter, const QRect& update);
  void DrawSelectionFrames(QPainter& painter);
  void DrawClientEdge(QPainter& painter);
  uint32_t EntryColour(int index) const;

  int m_style = 0;
  const platform::CPalette* m_palette = nullptr;
  CPaletteLayout m_layout;
};
