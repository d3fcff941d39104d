#pragma once
// The frame list of the editor: a drop-down list that widens its dropped list so the
// longest frame name fits. It reports a chosen entry to its dialog as CBN_SELENDOK and
// CBN_SELCHANGE, the way the dialog's own lists do.
#include <QComboBox>

class CFrameCombo : public QComboBox {
  Q_OBJECT
 public:
  explicit CFrameCombo(QWidget* parent = nullptr);

  // The width the dropped list needs for its entries: the widest text + 2 edges + 1, and
  // the scroll bar's width when the entries do not all fit into the dropped list.
  int RequiredDropWidth() const;
  // Widens the dropped list when the control is narrower than RequiredDropWidth(); it is
  // never made narrower than the control.
  void UpdateDroppedWidth();
  // The dropped list's width as it will show.
  int DroppedWidth() const;

  void showPopup() override;  // the drop-down notification
};
