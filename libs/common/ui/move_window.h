#pragma once
// The shared library's window placement: zephMoveWindow(window, owner, 1) centres a dialog
// over its owner (over the screen without one), kept on the owner's screen.
class QWidget;

namespace common {
void zephMoveWindow(QWidget* window, QWidget* owner, int how);
}
