#include "quillet/palette/ui/palette_wnd.h"

#include "libs/common/ui/paint_helpers.h"
#include "libs/imaging/cpalette.h"
#include "libs/dialogs/ui/dialog_base.h"
#include "quillet/palette/ui/draw_color_rect.h"
#include "quillet/resources/images/bitmaps.h"
#include "quillet/resources/quillet_ids.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

using namespace quillet;

namespace {
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kSelectionRing(255, 0, 0);
}  // namespace

CPaletteWnd::CPaletteWnd(QWidget* parent) : QWidget(parent) {
  setCursor(LoadCursorResource(IDCUR_PALETTE));
}

QSize CPaletteWnd::ClientSize() const {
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
  const bool hadSelection = m_layout.SetEntryCount(count, keepSelection);
  Relayout();
  update();
  if (hadSelection) platform::NotifyParent(this, QN_PALETTE_SEL_CHANGED);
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


uint32_t CPaletteWnd::EntryColour(int index) const {
  platform::PALETTEENTRY entry;
  if (!m_palette || m_palette->GetPaletteEntries(index, 1, &entry) != 1) return 0;
  return platform::RGB(entry.peRed, entry.peGreen, entry.peBlue);
}

void CPaletteWnd::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  DrawClientEdge(painter);
  if (m_layout.EntryCount() == 0 || !m_palette) return;  // the dialog's background shows
  painter.translate(kClientEdge, kClientEdge);
  const QRect client(QPoint(0, 0), ClientSize());
  painter.setClipRect(client);
  painter.fillRect(client, palette().color(QPalette::Button));
  if (m_style == 0) return;
  QRect update = event->rect().translated(-kClientEdge, -kClientEdge) & client;
  if (update.isEmpty()) update = client;
  PaintCells(painter, update);
  DrawSelectionFrames(painter);
}

void CPaletteWnd::PaintCells(QPainter& painter, const QRect& update) {
  for (int i = 0; i < m_layout.EntryCount(); ++i) {
    QRect cell = m_layout.GetCellRect(i);
    if (!cell.intersects(update)) continue;
    cell.adjust(1, 1, -1, -1);
    common::Draw3dRect(painter, cell, kBlack, kWhite);
    cell.adjust(1, 1, -1, -1);
    DrawColorRect(painter, cell.left(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height(),
                  EntryColour(i));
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
    painter.drawRect(cell.adjusted(0, 0, -1, -1));
    cell.adjust(1, 1, -1, -1);
    if (selected) common::Draw3dRect(painter, cell, kWhite, kBlack);
    else common::Draw3dRect(painter, cell, kBlack, kWhite);
  }
}

// The sunken two-pixel edge around the client area.
void CPaletteWnd::DrawClientEdge(QPainter& painter) {
  const QPalette& colours = palette();
  const QRect outer = rect();
  common::Draw3dRect(painter, outer, colours.color(QPalette::Dark), colours.color(QPalette::Light));
  common::Draw3dRect(painter, outer.adjusted(1, 1, -1, -1), colours.color(QPalette::Shadow),
                     colours.color(QPalette::Midlight));
}

void CPaletteWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;  // the right button selects nothing
  if (m_layout.EntryCount() == 0 || !m_palette) return;
  const QPoint client = event->position().toPoint() - QPoint(kClientEdge, kClientEdge);
  const Qt::KeyboardModifiers keys = event->modifiers();
  if (!m_layout.Click(client, keys & Qt::ControlModifier, keys & Qt::ShiftModifier)) return;
  repaint();
  platform::NotifyParent(this, QN_PALETTE_SEL_CHANGED);
}
