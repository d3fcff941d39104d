#pragma once
// The frame list of the editor: a drop-down list that widens its dropped list so the
// longest frame name fits. It reports a chosen entry to its dialog as CBN_SELENDOK and
// CBN_SELCHANGE, the way the dialog's own lists do.
//
// It also keeps the frames chosen for the commands that take several (CFrameSelection):
// Shift+click in the dropped list, or Shift+Up/Down/Home/End in it or in the closed list,
// chooses the frames from the anchor to that one and shows it, leaving the list open; the
// dropped list marks the chosen frames and the closed one names the range. Choosing a frame
// any other way (a plain click, the keys, Previous/Next, a refill) chooses that one alone.
#include "quillet/image/frame_selection.h"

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

  const CFrameSelection& Selection() const { return m_selection; }
  // After a command that keeps its frames chosen: `frames`, the current item among them.
  void KeepSelection(document::FrameRange frames);
  // What the closed list shows: the current item's text, or the range chosen.
  QString ClosedText() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Shift+click or Shift+key: the frames from the anchor to `item`, which is shown.
  void ExtendTo(int item);
  void ChooseOne(int item);

  CFrameSelection m_selection;
  bool m_extending = false;  // the current item moves with the range, not instead of it
};
