/*
 * Draws and runs the message box that follows the animation. RenderMessage builds the whole
 * picture, background first and text over it, and paintEvent calls it afresh at each repaint, so
 * nothing is cached. A click, Enter or Esc leads to Finish, which hides the window and emits
 * Closed once; the window does not delete itself.
 */
#include "parcelon/player/ui/message_window.h"

#include "parcelon/player/ui/window_kind.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QPainter>

namespace parcelon {

QImage RenderMessage(const MessageLook& look, QSize size, const QPalette& colors) {
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (look.picture.isNull()) {
    // No picture to draw (or one that cannot be read): a plain raised box.
    image.fill(colors.color(QPalette::Window));
    QPainter p(&image);
    p.setPen(colors.color(QPalette::Dark));
    // A one-pixel outline reaches one pixel past its rectangle's width and height: in a 200x100
    // image the 199x99 rectangle has its edges on columns 0 and 199.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
  } else {
    image.fill(Qt::transparent);
    // This temporary painter ends with the statement, so the text painter below can begin: an
    // image takes one painter at a time.
    QPainter(&image).drawImage(0, 0, look.picture);
  }
  QPainter p(&image);
  p.setFont(look.font);
  p.setPen(look.color);
  // Centred in the box; a text taller than the box starts at its top, so its beginning is
  // read, and is cut at the box's bottom.
  const QRect needed = p.boundingRect(look.textBox, Qt::AlignCenter | Qt::TextWordWrap, look.text);
  const int vertical = needed.height() > look.textBox.height() ? Qt::AlignTop : Qt::AlignVCenter;
  p.setClipRect(look.textBox);
  p.drawText(look.textBox, Qt::AlignHCenter | vertical | Qt::TextWordWrap, look.text);
  return image;
}

CMessageWindow::CMessageWindow(MessageLook look, QSize size, bool translucent)
    : QWidget(nullptr, kShowWindowFlags), m_look(std::move(look)) {
  PrepareShowWindow(*this, translucent);
  setFixedSize(size);
  // Without translucency the window is cut to shape by a mask. It comes from the picture alone, so
  // text outside the picture's opaque parts does not show.
  if (!translucent && !m_look.picture.isNull()) {
    const QImage alpha = m_look.picture.createAlphaMask();
    if (!alpha.isNull()) setMask(QBitmap::fromImage(alpha));
  }
}

void CMessageWindow::ShowCentred(const QRect& area) {
  move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
  show();
  raise();
  activateWindow();
  setFocus();
}

void CMessageWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Source mode copies the alpha as it is instead of blending, so transparent parts stay
  // transparent in the window.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.drawImage(0, 0, RenderMessage(m_look, size(), palette()));
}

void CMessageWindow::mousePressEvent(QMouseEvent*) { Finish(); }

void CMessageWindow::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: Finish(); break;
    default: QWidget::keyPressEvent(event);
  }
}

void CMessageWindow::Finish() {
  // Closed moves the show on, so a second click or key must not emit it again.
  if (m_closed) return;
  m_closed = true;
  hide();
  emit Closed();
}

}  // namespace parcelon
