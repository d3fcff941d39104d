#pragma once
// A plain area of the packager that its dialog paints (preview, font description, swatch).
#include <QPainter>
#include <QWidget>
#include <functional>

namespace parcelon {

class CDrawArea : public QWidget {
 public:
  using Painter = std::function<void(QPainter&, const QRect&)>;
  CDrawArea(QWidget* parent, Painter painter) : QWidget(parent), m_painter(std::move(painter)) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    m_painter(p, rect());
  }

 private:
  Painter m_painter;
};

}  // namespace parcelon
