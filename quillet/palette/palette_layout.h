#pragma once
// Grid layout and multiple selection of the palette window, kept free of widgets so the
// numbers can be checked without a window. Coordinates are client pixels of the window.
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>

class CPaletteLayout {
 public:
  static constexpr int kMaxEntries = 256;

  // Stores the client size the next Layout() uses.
  void SetClientSize(int width, int height);
  // Shows `count` cells (clamped to 0..256). Drops the selection; with keepSelection the
  // marks below `count` survive and the lowest of them becomes the anchor. Returns
  // whether a selection existed before the call (the window then notifies its parent).
  bool SetEntryCount(int count, bool keepSelection);
  // Searches the grid whose cells are nearest to square. Does nothing while the entry
  // count is 0.
  void Layout();

  // Cell of entry `index`; an empty rectangle when no entries are shown. QRect's right()
  // and bottom() are inclusive, so the cell covers left..left+cellWidth-1.
  QRect GetCellRect(int index) const;
  // The entry whose cell, less its one-pixel outer ring, holds `point`; -1 for none.
  int HitTest(QPoint point) const;

  // Programmatic selection: -1 clears; the anchor gives 0 and changes nothing; an index
  // already selected stays as it is; any other becomes selected and the anchor.
  int SetCurSel(int index);
  // A left click at `point` with the Ctrl and Shift keys; returns true when the selection
  // may have changed, so the window redraws its frames and notifies.
  bool Click(QPoint point, bool ctrl, bool shift);

  int GetSelCount() const { return m_selCount; }
  // Selected indices in ascending order, at most maxItems; returns how many were written.
  int GetSelItems(int maxItems, int* out) const;
  bool IsSelected(int index) const;

  int EntryCount() const { return m_entryCount; }
  int Anchor() const { return m_anchor; }  // -1 when nothing is selected
  int Columns() const { return m_columns; }
  int Rows() const { return m_rows; }
  int CellWidth() const { return m_cellWidth; }
  int CellHeight() const { return m_cellHeight; }
  QPoint Origin() const { return QPoint(m_originX, m_originY); }

 private:
  void ClearMarks();
  void Toggle(int index);
  void SelectRange(int from, int to);
  void SelectOnly(int index);
  // Nearest selected entry to `index`, looking index-1, index+1, index-2, ...
  int NearestSelected(int index) const;
  void LayoutWide(int width, int height);
  void LayoutTall(int width, int height);

  int m_clientWidth = 0;
  int m_clientHeight = 0;
  int m_entryCount = 0;
  int m_columns = 0;
  int m_rows = 0;
  int m_cellWidth = 0;
  int m_cellHeight = 0;
  int m_originX = 0;
  int m_originY = 0;
  int m_anchor = -1;
  int m_selCount = 0;
  std::array<uint8_t, kMaxEntries> m_marks{};  // 1 = selected
};
