/*
 * Draws one palette entry as a button that stays down until it is clicked again. Painting and
 * FollowPalette both go through GetColor, which looks the index up in the borrowed palette at each
 * call, so an index that no longer fits reads as no colour. SetPalette and SetIndex only store
 * their values; a repaint has to come from elsewhere, such as Show.
 */
#include "quillet/palette/ui/index_swatch.h"

#include "libs/dialogs/ui/dialog_base.h"
#include "quillet/palette/ui/draw_color_rect.h"
#include "quillet/resources/quillet_ids.h"

#include <QMouseEvent>
#include <QPainter>

CIndexSwatch::CIndexSwatch(QWidget* parent) : QWidget(parent) { setEnabled(false); }

void CIndexSwatch::SetPalette(const platform::CPalette* palette, int count) {
  m_palette = palette;
  m_count = (count == 0 && palette) ? palette->GetEntryCount() : count;
}

int64_t CIndexSwatch::GetColor() const {
  // The caller's count may exceed the real size of the palette, so the index must pass both limits
  // before it is used.
  if (!m_palette || m_index < 0 || m_index >= m_count || m_index >= m_palette->GetEntryCount()) return -1;
  const platform::PALETTEENTRY& e = m_palette->Entries()[size_t(m_index)];
  return platform::RGB(e.peRed, e.peGreen, e.peBlue);
}

void CIndexSwatch::Show(bool on) {
  m_shown = on;
  setEnabled(on);
  repaint();
}

void CIndexSwatch::SetPressed(bool pressed) {
  if (m_pressed == pressed) return;
  m_pressed = pressed;
  update();
}

int CIndexSwatch::FollowPalette(const platform::CPalette* palette, int count) {
  // Read the colour before SetPalette replaces the palette it is looked up in; the old palette
  // must still exist here. If there was no colour, the index is kept.
  const int64_t color = GetColor();
  SetPalette(palette, count);
  if (!palette) {
    m_index = -1;
  } else if (color >= 0) {
    m_index = palette->GetNearestPaletteIndex(uint32_t(color));
  }
  return m_index;
}

void CIndexSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, palette().color(QPalette::Button));
  if (!m_palette) return;
  // Sunken while pressed, raised otherwise.
  const QColor topLeft = m_pressed ? QColor(128, 128, 128) : QColor(255, 255, 255);
  const QColor bottomRight = m_pressed ? QColor(255, 255, 255) : QColor(0, 0, 0);
  palette::Draw3dFrame(p, r, topLeft, bottomRight);
  const int64_t color = GetColor();
  if (m_shown && color >= 0)
    p.fillRect(r.adjusted(3, 3, -3, -3),
               QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
}

void CIndexSwatch::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !m_shown || !m_palette) return;
  m_pressed = !m_pressed;
  update();
  dialogs::NotifyParent(this, m_pressed ? quillet::QN_SWATCH_PRESSED : quillet::QN_SWATCH_RELEASED);
}
