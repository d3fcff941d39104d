#pragma once
// Gradient: the From and To colours of the ramp, each a swatch the user clicks to choose it.
#include "libs/dialogs/ui/dialog_base.h"

#include <cstdint>

class CGradientSwatch;

class CGradientDlg : public dialogs::CDialogBase {
  Q_OBJECT
 public:
  // Colours 0x00BBGGRR.
  CGradientDlg(uint32_t from, uint32_t to, QWidget* owner);
  uint32_t From() const;
  uint32_t To() const;
  // The cursor over the two swatches (the editor gives its eyedropper).
  void SetSwatchCursor(const QCursor& cursor);

 private:
  CGradientSwatch* m_from;
  CGradientSwatch* m_to;
};

// One end of the ramp: a black/white frame, a grey inner frame, then the colour. A left
// click opens the colour chooser.
class CGradientSwatch : public QWidget {
  Q_OBJECT
 public:
  CGradientSwatch(uint32_t color, QWidget* parent);
  uint32_t Color() const { return m_color; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  uint32_t m_color;
};
