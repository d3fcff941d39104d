#pragma once
// The colour of the selected palette entry; clicking it opens the colour chooser and, on OK,
// tells the dialog with notification 1.
#include <QWidget>
#include <cstdint>

class CColorWnd1 : public QWidget {
  Q_OBJECT
 public:
  explicit CColorWnd1(QWidget* parent = nullptr);
  void SetColor(uint32_t color, bool repaint);
  uint32_t GetColor() const { return m_color; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  uint32_t m_color = 0;  // 0x00BBGGRR
};
