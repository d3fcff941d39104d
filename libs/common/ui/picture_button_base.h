#pragma once
// Mouse handling shared by the picture buttons: press inside, track the pointer, and
// report a click to the dialog as (id, BN_CLICKED) only on a release inside. Subclasses
// paint according to GetLook().
#include "libs/common/ui/button_tracker.h"

#include <QWidget>

namespace common {

class CPictureButtonBase : public QWidget {
  Q_OBJECT
 public:
  explicit CPictureButtonBase(QWidget* parent = nullptr);

  // BM_SETCHECK: 1 holds the button down, 0 releases it; redraws when it changed.
  void SetCheck(int state);
  int GetCheck() const { return m_tracker.Checked() ? 1 : 0; }
  virtual CButtonTracker::Look GetLook() const { return m_tracker.GetLook(); }

 signals:
  void clicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

  const CButtonTracker& Tracker() const { return m_tracker; }

 private:
  CButtonTracker m_tracker;
};

}  // namespace common
