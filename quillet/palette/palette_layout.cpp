#include "quillet/palette/palette_layout.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The grid sits inside the client area shrunk by this many pixels on each side.
constexpr int kInset = 2;
// Upper bound on the column (or row) count the search tries; the search ends long before
// for any window of sensible size, this only keeps a degenerate one from spinning.
constexpr int kSearchLimit = 4096;

int CeilDiv(int a, int b) { return (b + a - 1) / b; }
}  // namespace

void CPaletteLayout::SetClientSize(int width, int height) {
  m_clientWidth = width;
  m_clientHeight = height;
}

bool CPaletteLayout::SetEntryCount(int count, bool keepSelection) {
  const bool hadSelection = m_anchor != -1 || m_selCount != 0;
  m_entryCount = std::clamp(count, 0, kMaxEntries);
  m_anchor = -1;
  m_selCount = 0;
  if (!keepSelection) {
    ClearMarks();
    return hadSelection;
  }
  for (int i = m_entryCount; i < kMaxEntries; ++i) m_marks[i] = 0;
  for (int i = 0; i < m_entryCount; ++i) {
    if (!m_marks[i]) continue;
    if (m_anchor == -1) m_anchor = i;
    ++m_selCount;
  }
  return hadSelection;
}

void CPaletteLayout::Layout() {
  if (m_entryCount == 0) return;
  const int width = m_clientWidth - 2 * kInset;
  const int height = m_clientHeight - 2 * kInset;
  if (width <= 0 || height <= 0) {
    // No room for a single pixel of cell: show no grid rather than search forever.
    m_columns = m_rows = m_cellWidth = m_cellHeight = 0;
    m_originX = m_originY = kInset;
    return;
  }
  if (width >= height) LayoutWide(width, height);
  else LayoutTall(width, height);
  m_originX = (width % m_columns) / 2 + kInset;
  m_originY = (height % m_rows) / 2 + kInset;
}

namespace {

// The grid search along one side: adds lines of cells along `along` (columns of a wide
// window, rows of a tall one) until the cells are square, or until two passes in a row give
// cells longer across than along; then the last grid with cells at least as long along as
// across is kept. The cell sizes are only written when a pass keeps them.
void SearchGrid(int n, int along, int across, int& linesAlong, int& linesAcross, int& cellAlong, int& cellAcross) {
  double previousRatio = 1.0;
  int lines = 1;
  int others = n;
  while (lines < kSearchLimit) {
    ++lines;
    others = CeilDiv(n, lines);
    const int a = along / lines;
    const int b = across / others;
    if (b == 0) continue;
    const double ratio = double(a) / double(b);
    if (ratio == 1.0) {
      cellAlong = a;
      cellAcross = b;
      break;
    }
    if (ratio < 1.0 && previousRatio < 1.0) {
      --lines;
      others = CeilDiv(n, lines);
      break;
    }
    cellAlong = a;
    cellAcross = b;
    previousRatio = ratio;
  }
  linesAlong = lines;
  linesAcross = others;
}

}  // namespace

void CPaletteLayout::LayoutWide(int width, int height) {
  SearchGrid(m_entryCount, width, height, m_columns, m_rows, m_cellWidth, m_cellHeight);
}

void CPaletteLayout::LayoutTall(int width, int height) {
  SearchGrid(m_entryCount, height, width, m_rows, m_columns, m_cellHeight, m_cellWidth);
}

QRect CPaletteLayout::GetCellRect(int index) const {
  if (m_entryCount == 0 || m_columns == 0) return QRect();
  const int left = m_originX + (index % m_columns) * m_cellWidth;
  const int top = m_originY + (index / m_columns) * m_cellHeight;
  return QRect(left, top, m_cellWidth, m_cellHeight);
}

int CPaletteLayout::HitTest(QPoint point) const {
  for (int i = 0; i < m_entryCount; ++i) {
    if (GetCellRect(i).adjusted(1, 1, -1, -1).contains(point)) return i;
  }
  return -1;
}

int CPaletteLayout::SetCurSel(int index) {
  if (index == m_anchor) return 0;
  if (index == -1) {
    ClearMarks();
    return 1;
  }
  // Marks exist only for the entries shown; anything else would break the count.
  if (index < 0 || index >= m_entryCount) return 0;
  if (!m_marks[index]) {
    m_marks[index] = 1;
    ++m_selCount;
    m_anchor = index;
  }
  return 1;
}

bool CPaletteLayout::Click(QPoint point, bool ctrl, bool shift) {
  if (m_entryCount == 0) return false;
  const int hit = HitTest(point);
  if (hit < 0) {
    if (m_anchor == -1 || ctrl || shift) return false;
    ClearMarks();
    return true;
  }
  if (ctrl || hit == m_anchor) Toggle(hit);
  else if (shift && m_anchor != -1) SelectRange(m_anchor, hit);
  else SelectOnly(hit);
  return true;
}

int CPaletteLayout::GetSelItems(int maxItems, int* out) const {
  if (maxItems <= 0 || !out) return 0;
  int written = 0;
  for (int i = 0; i < m_entryCount && written < maxItems; ++i) {
    if (m_marks[i]) out[written++] = i;
  }
  return written;
}

bool CPaletteLayout::IsSelected(int index) const { return index >= 0 && index < m_entryCount && m_marks[index]; }

void CPaletteLayout::ClearMarks() {
  m_marks.fill(0);
  m_anchor = -1;
  m_selCount = 0;
}

void CPaletteLayout::Toggle(int index) {
  if (!m_marks[index]) {
    m_marks[index] = 1;
    ++m_selCount;
    m_anchor = index;
    return;
  }
  m_marks[index] = 0;
  --m_selCount;
  if (m_selCount == 0) m_anchor = -1;
  else if (index == m_anchor) m_anchor = NearestSelected(index);
}

void CPaletteLayout::SelectRange(int from, int to) {
  const int anchor = m_anchor;
  m_marks.fill(0);
  const int low = std::min(from, to);
  const int high = std::max(from, to);
  for (int i = low; i <= high; ++i) m_marks[i] = 1;
  m_selCount = high - low + 1;
  m_anchor = anchor;
}

void CPaletteLayout::SelectOnly(int index) {
  m_marks.fill(0);
  m_marks[index] = 1;
  m_selCount = 1;
  m_anchor = index;
}

int CPaletteLayout::NearestSelected(int index) const {
  for (int d = 1; d < kMaxEntries; ++d) {
    if (index - d >= 0 && m_marks[index - d]) return index - d;
    if (index + d < kMaxEntries && m_marks[index + d]) return index + d;
  }
  return -1;
}
