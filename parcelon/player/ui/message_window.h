#pragma once
// The message after the animation: the style picture at the window's size, the text in the
// package's font and colour, wrapped and centred inside the text box (from its top when it
// is taller than the box). A click, Enter or Esc
// closes it. The picture's transparent parts are see-through like the animation's.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>

namespace parcelon {

struct MessageLook {
  QImage picture;  // already at the window's size; null: a plain box
  QString text;
  QFont font;
  QColor color;
  QRect textBox;
};

class CMessageWindow : public QWidget {
  Q_OBJECT
 public:
  CMessageWindow(MessageLook look, QSize size, bool translucent);

  // Centred in the area, shown and given the keyboard.
  void ShowCentred(const QRect& area);
  const MessageLook& Look() const { return m_look; }

 signals:
  void Closed();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Finish();

  MessageLook m_look;
  bool m_closed = false;
};

// The picture drawn with its text, as the window paints it.
QImage RenderMessage(const MessageLook& look, QSize size, const QPalette& colors);

}  // namespace parcelon
