#pragma once
// The palette window: the working palette as a grid of colour cells with a multiple
// selection. It only draws the palette it is given and tells its dialog (notification 3)
// when the user changed the selection; it never changes a colour. Given a usage source, its
// tool tip tells an entry's pixels, and it can mark unused and duplicate entries and select
// the unused ones (its context menu, or the dialog's keys).
#include "quillet/palette/palette_layout.h"
#include "quillet/palette/palette_marks.h"

#include <QWidget>
#include <functional>
#include <optional>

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

  // Where the counts come from; asked when a tool tip or the marks need them, and kept until
  // the palette is set again or InvalidateUsage (after every pixel edit).
  using UsageSource = std::function<palette::EntryUsage()>;
  void SetUsageSource(UsageSource source);
  void InvalidateUsage();
  // Unused entries are crossed out and duplicates get a corner mark.
  void SetMarksShown(bool shown);
  bool MarksShown() const { return m_marksShown; }
  // Selects exactly the entries no pixel uses and tells the dialog as a click does; returns
  // how many were selected.
  int SelectUnused();
  // The tool tip of entry `index` (empty without a usage source).
  QString TipText(int index);

 protected:
  bool event(QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Relayout();
  void PaintCells(QPainter& painter, const QRect& update);
  void DrawSelectionFrames(QPainter& painter);
  void DrawClientEdge(QPainter& painter);
  uint32_t EntryColor(int index) const;
  const palette::EntryUsage* Usage();
  std::vector<platform::PALETTEENTRY> ShownEntries() const;
  void DrawUsageMarks(QPainter& painter);

  int m_style = 0;
  const platform::CPalette* m_palette = nullptr;
  CPaletteLayout m_layout;
  UsageSource m_usageSource;
  std::optional<palette::EntryUsage> m_usage;
  bool m_marksShown = false;
};
