/*
 * Stacks two arrow buttons whose clicks, repeated while held, go through Step, which reads the
 * number from the buddy edit and writes it back, so the edit's text is the only stored value.
 */
#include "libs/dialogs/ui/spin_control.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace dialogs {

SpinControl::SpinControl(QWidget* parent) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* up = new QToolButton(this);
  auto* down = new QToolButton(this);
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  for (QToolButton* b : {up, down}) {
    b->setAutoRepeat(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Clicking an arrow leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(b);
  }
  connect(up, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
}

void SpinControl::SetRange(int low, int high) {
  // Bounds may come in either order; std::clamp in Step needs m_low <= m_high.
  m_low = std::min(low, high);
  m_high = std::max(low, high);
}

void SpinControl::Step(int delta) {
  if (!m_buddy) return;
  bool ok = false;
  int value = m_buddy->text().toInt(&ok);
  // Text that is no number counts as m_low: with 0 to 100, up gives 1.
  if (!ok) value = m_low;
  value = std::clamp(value + delta, m_low, m_high);
  m_buddy->setText(QString::number(value));
}

}  // namespace dialogs
