/*
 * Shows a palette as a grid of cells and turns clicks into selection changes. The layout object
 * holds the entry count, the cell geometry and the selection; the widget feeds it the size, paints
 * what it reports and notifies the parent. Cells appear only once a nonzero style, a palette and a
 * nonzero count are set. Usage counts are fetched on first need and cached for tool tips, marks
 * and SelectUnused alike. Layout coordinates start inside the client edge, so mouse positions are
 * shifted by kClientEdge before they reach it.
 */
#include "quillet/palette/ui/palette_wnd.h"

#include "libs/common/ui/paint_helpers.h"
#include "libs/dialogs/ui/dialog_base.h"
#include "libs/imaging/cpalette.h"
#include "quillet/palette/ui/draw_color_rect.h"
#include "quillet/resources/images/bitmaps.h"
#include "quillet/resources/quillet_ids.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include "quillet/resources/string_table.h"

using namespace quillet;

namespace {
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kSelectionRing(255, 0, 0);
}  // namespace

CPaletteWnd::CPaletteWnd(QWidget* parent) : QWidget(parent) { setCursor(LoadCursorResource(IDCUR_PALETTE)); }

QSize CPaletteWnd::ClientSize() const {
  // The edge is taken off both sides, so a width of 100 leaves 96. A widget narrower than its
  // edges gives 0, not a negative size.
  return QSize(std::max(0, width() - 2 * kClientEdge), std::max(0, height() - 2 * kClientEdge));
}

bool CPaletteWnd::SetStyle(int style) {
  if (style == m_style) return true;
  m_style = style;
  Relayout();
  repaint();
  return true;
}

bool CPaletteWnd::SetPalette(int count, const platform::CPalette* palette, bool keepSelection) {
  m_palette = palette;
  m_usage.reset();  // another frame or another palette: counted afresh
  const bool hadSelection = m_layout.SetEntryCount(count, keepSelection);
  Relayout();
  update();
  // Sent last, so that a parent that queries the window in its handler already finds the new
  // palette and grid.
  if (hadSelection) dialogs::NotifyParent(this, QN_PALETTE_SEL_CHANGED);
  return true;
}

int CPaletteWnd::SetCurSel(int index) {
  const int result = m_layout.SetCurSel(index);
  if (result) update();
  return result;
}

void CPaletteWnd::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The editor keeps this window at its template size; a new size (the template's, set
  // after construction) only needs the grid recomputed.
  Relayout();
}

// The grid waits for a style; the size is read afresh, since a hidden widget is told of
// a new size only when it is shown.
void CPaletteWnd::Relayout() {
  m_layout.SetClientSize(ClientSize().width(), ClientSize().height());
  if (m_style != 0) m_layout.Layout();
}

uint32_t CPaletteWnd::EntryColor(int index) const {
  platform::PALETTEENTRY entry;
  // An index the palette cannot supply gives 0, which is black, so a count larger than the palette
  // still paints.
  if (!m_palette || m_palette->GetPaletteEntries(index, 1, &entry) != 1) return 0;
  return platform::RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

void CPaletteWnd::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  DrawClientEdge(painter);
  if (m_layout.EntryCount() == 0 || !m_palette) return;  // the dialog's background shows
  // From here on the painter uses client coordinates, as the layout does, and the clip keeps cells
  // from painting over the edge.
  painter.translate(kClientEdge, kClientEdge);
  const QRect client(QPoint(0, 0), ClientSize());
  painter.setClipRect(client);
  painter.fillRect(client, palette().color(QPalette::Button));
  if (m_style == 0) return;
  // The event's rectangle is in widget coordinates: (10, 10) becomes (8, 8) here. When only the
  // edge was exposed nothing is left of it, and the whole client area is taken instead.
  QRect update = event->rect().translated(-kClientEdge, -kClientEdge) & client;
  if (update.isEmpty()) update = client;
  PaintCells(painter, update);
  // The order matters: PaintCells gives each cell it draws a sunken ring, which this call redraws
  // as raised for selected cells. The marks lie on the colour fields, so they come last or the
  // cells would cover them.
  DrawSelectionFrames(painter);
  if (m_marksShown) DrawUsageMarks(painter);
}

void CPaletteWnd::SetUsageSource(UsageSource source) {
  m_usageSource = std::move(source);
  InvalidateUsage();
}

void CPaletteWnd::InvalidateUsage() {
  m_usage.reset();
  if (m_marksShown) update();
}

const palette::EntryUsage* CPaletteWnd::Usage() {
  // Asks the source only when the cache is empty. The returned pointer leads into m_usage, so it
  // is good only until the next reset. Null means that no counts can be had, and callers then do
  // without them.
  if (!m_usage && m_usageSource) m_usage = m_usageSource();
  return m_usage ? &*m_usage : nullptr;
}

std::vector<platform::PALETTEENTRY> CPaletteWnd::ShownEntries() const {
  // The list has EntryCount elements even without a palette, so callers can index it by entry.
  std::vector<platform::PALETTEENTRY> entries(size_t(m_layout.EntryCount()));
  if (m_palette) m_palette->GetPaletteEntries(0, int(entries.size()), entries.data());
  return entries;
}

void CPaletteWnd::SetMarksShown(bool shown) {
  if (shown == m_marksShown) return;
  m_marksShown = shown;
  update();
}

int CPaletteWnd::SelectUnused() {
  const palette::EntryUsage* usage = Usage();
  if (!usage || !m_palette) return 0;
  const std::vector<int> unused = palette::UnusedEntries(*usage, m_layout.EntryCount());
  // The selection is cleared first and then built one index at a time. Going to the layout
  // directly, instead of through the window's own SetCurSel, lets one repaint and one notification
  // serve the whole set. Both happen even when no entry is unused.
  m_layout.SetCurSel(-1);
  for (int index : unused) m_layout.SetCurSel(index);
  repaint();
  dialogs::NotifyParent(this, QN_PALETTE_SEL_CHANGED);
  return int(unused.size());
}

QString CPaletteWnd::TipText(int index) {
  const palette::EntryUsage* usage = Usage();
  // The index comes straight from the hit test and may name no entry. The empty text tells event()
  // to hide the tip.
  if (!usage || !m_palette || index < 0 || index >= m_layout.EntryCount()) return {};
  const std::vector<platform::PALETTEENTRY> entries = ShownEntries();
  const std::vector<int> duplicates = palette::DuplicateOf(entries, int(entries.size()));
  return palette::UsageTipText(index, entries[size_t(index)], *usage, duplicates[size_t(index)]);
}

bool CPaletteWnd::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = m_layout.HitTest(help->pos() - QPoint(kClientEdge, kClientEdge));
    const QString text = TipText(index);
    if (text.isEmpty()) {
      QToolTip::hideText();
      event->ignore();
    } else {
      // Qt hides the tip when the mouse leaves the given rectangle, so moving to another cell asks
      // for a new text. The cell is moved back into widget coordinates for this.
      QToolTip::showText(help->globalPos(), text, this, GetCellRect(index).translated(kClientEdge, kClientEdge));
    }
    return true;
  }
  return QWidget::event(event);
}

void CPaletteWnd::contextMenuEvent(QContextMenuEvent* event) {
  if (!m_usageSource || m_layout.EntryCount() == 0) return;
  QMenu menu(this);
  QAction* marks = menu.addAction(QuilletString(IDS_MARK_UNUSED));
  marks->setCheckable(true);
  marks->setChecked(m_marksShown);
  QAction* select = menu.addAction(QuilletString(IDS_SELECT_UNUSED));
  QAction* chosen = menu.exec(event->globalPos());
  // Qt has already flipped the action's own check mark by now, so the new state is taken from
  // m_marksShown. A dismissed menu returns null and matches neither action.
  if (chosen == marks) SetMarksShown(!m_marksShown);
  else if (chosen == select) SelectUnused();
}

// An unused entry is crossed out; an entry repeating an earlier colour gets a small triangle
// in its top left corner. Each in black on light colours and white on dark ones.
void CPaletteWnd::DrawUsageMarks(QPainter& painter) {
  const palette::EntryUsage* usage = Usage();
  if (!usage) return;
  const std::vector<platform::PALETTEENTRY> entries = ShownEntries();
  const std::vector<int> duplicates = palette::DuplicateOf(entries, int(entries.size()));
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < int(entries.size()); ++i) {
    // Both arrays are indexed by entry, so the usage source must deliver counts for at least as
    // many entries as are shown.
    const bool unused = usage->inPalette[size_t(i)] == 0, duplicate = duplicates[size_t(i)] >= 0;
    if (!unused && !duplicate) continue;
    // Three pixels clear the selection ring and the 3-D ring and leave one of colour around the
    // mark: a 20-pixel cell gives 14. Fields under 3 pixels are too small for a mark and are
    // skipped.
    const QRect cell = m_layout.GetCellRect(i).adjusted(3, 3, -3, -3);
    if (cell.width() < 3 || cell.height() < 3) continue;
    const auto& e = entries[size_t(i)];
    // Brightness weighted by how strongly the eye sees each primary. The weights add up to 1000,
    // so the limit stands for a grey of 128. Pure green gives 255 * 587 = 149685 and black ink;
    // pure red gives 76245 and white ink.
    const QColor ink = e.peRed * 299 + e.peGreen * 587 + e.peBlue * 114 > 128000 ? kBlack : kWhite;
    painter.setPen(QPen(ink, 1));
    if (unused) {
      painter.drawLine(cell.topLeft(), cell.bottomRight());
      painter.drawLine(cell.topRight(), cell.bottomLeft());
    }
    if (duplicate) {
      // Half the shorter side but at least 3 pixels: a field of 14 by 10 gives legs of 5.
      const int side = std::max(3, std::min(cell.width(), cell.height()) / 2);
      const QPoint corner = cell.topLeft();
      const QPoint triangle[] = {corner, corner + QPoint(side, 0), corner + QPoint(0, side)};
      painter.setBrush(ink);
      painter.drawPolygon(triangle, 3);
      painter.setBrush(Qt::NoBrush);
    }
  }
  painter.restore();
}

void CPaletteWnd::PaintCells(QPainter& painter, const QRect& update) {
  for (int i = 0; i < m_layout.EntryCount(); ++i) {
    QRect cell = m_layout.GetCellRect(i);
    if (!cell.intersects(update)) continue;
    cell.adjust(1, 1, -1, -1);
    common::Draw3dRect(painter, cell, kBlack, kWhite);
    cell.adjust(1, 1, -1, -1);
    // Right and bottom are passed as one past the last pixel, which QRect::right() and bottom()
    // would not give. A 20-pixel cell at 0 has shrunk to pixels 2 to 17 by now, so 2 and 18 are
    // passed.
    palette::DrawColorRect(painter, cell.left(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height(),
                           EntryColor(i));
  }
}

// From outside in, each cell shows a selection ring (red when selected), a 3-D ring
// (raised when selected, sunken when not) and the colour.
void CPaletteWnd::DrawSelectionFrames(QPainter& painter) {
  const QColor background = palette().color(QPalette::Button);
  for (int i = 0; i < m_layout.EntryCount(); ++i) {
    QRect cell = m_layout.GetCellRect(i);
    if (cell.isEmpty()) continue;
    const bool selected = m_layout.IsSelected(i);
    painter.setPen(selected ? kSelectionRing : background);
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height;
    // the reduction keeps the ring inside its cell.
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    cell.adjust(1, 1, -1, -1);
    if (selected) common::Draw3dRect(painter, cell, kWhite, kBlack);
    else common::Draw3dRect(painter, cell, kBlack, kWhite);
  }
}

// The sunken two-pixel edge around the client area.
void CPaletteWnd::DrawClientEdge(QPainter& painter) {
  const QPalette& colors = palette();
  const QRect outer = rect();
  common::Draw3dRect(painter, outer, colors.color(QPalette::Dark), colors.color(QPalette::Light));
  common::Draw3dRect(painter, outer.adjusted(1, 1, -1, -1), colors.color(QPalette::Shadow),
                     colors.color(QPalette::Midlight));
}

void CPaletteWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;  // the right button selects nothing
  if (m_layout.EntryCount() == 0 || !m_palette) return;
  const QPoint client = event->position().toPoint() - QPoint(kClientEdge, kClientEdge);
  const Qt::KeyboardModifiers keys = event->modifiers();
  // A click the layout answers with false causes neither a repaint nor a notification.
  if (!m_layout.Click(client, keys & Qt::ControlModifier, keys & Qt::ShiftModifier)) return;
  // repaint() draws at once, unlike update(), so the new selection is on screen before the parent
  // reacts to it.
  repaint();
  dialogs::NotifyParent(this, QN_PALETTE_SEL_CHANGED);
}
