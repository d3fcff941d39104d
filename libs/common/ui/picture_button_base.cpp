#include "libs/common/ui/picture_button_base.h"

#include "libs/dialogs/ui/dialog_base.h"
#include "libs/platform/win_types.h"

#include <QMouseEvent>

namespace common {

CPictureButtonBase::CPictureButtonBase(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);  // hovering changes the look of the flat buttons
  setFocusPolicy(Qt::NoFocus);
}

void CPictureButtonBase::SetCheck(int state) {
  const bool checked = state != 0;
  if (checked == m_tracker.Checked()) return;
  m_tracker.SetChecked(checked);
  update();
}

// A double click arrives here too (QWidget forwards it), so it presses the button again.
void CPictureButtonBase::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (m_tracker.Press(rect().contains(event->position().toPoint()))) update();
}

void CPictureButtonBase::mouseMoveEvent(QMouseEvent* event) {
  // The left button is up although no release reached us (another window took the mouse):
  // the press ends without a click, or the button would ignore every later press.
  if (m_tracker.Pressed() && !(event->buttons() & Qt::LeftButton) && m_tracker.Cancel()) update();
  if (m_tracker.Move(rect().contains(event->position().toPoint()))) update();
}

void CPictureButtonBase::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  bool click = false;
  if (!m_tracker.Release(&click)) return;
  update();
  if (!click) return;
  emit clicked();
  dialogs::NotifyParent(this, win::BN_CLICKED);
}

void CPictureButtonBase::leaveEvent(QEvent* event) {
  if (!m_tracker.Pressed() && m_tracker.Leave()) update();
  QWidget::leaveEvent(event);
}

void CPictureButtonBase::changeEvent(QEvent* event) {
  // Disabled, or its window lost the focus: a press in progress ends without a click.
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ActivationChange) {
    if (!isEnabled() || !isActiveWindow()) m_tracker.Cancel();
    update();
  }
  QWidget::changeEvent(event);
}

void CPictureButtonBase::hideEvent(QHideEvent* event) {
  m_tracker.Cancel();
  QWidget::hideEvent(event);
}

}  // namespace common
