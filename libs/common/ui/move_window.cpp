/*
 * Centres a window's frame on its owner, or on the screen without one, then pushes it back into
 * the screen's usable area. Any `how` other than 1 leaves the window where it is.
 */
#include "libs/common/ui/move_window.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace common {

void zephMoveWindow(QWidget* window, QWidget* owner, int how) {
  if (!window || how != 1) return;
  QScreen* screen = owner ? owner->screen() : window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  const QRect around = owner ? owner->frameGeometry() : area;
  QRect frame = window->frameGeometry();
  frame.moveCenter(around.center());
  // Keep the title bar reachable: never above or left of the screen's usable area.
  frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width())));
  // The outer max decides last, so a window taller than the area keeps its top edge visible and
  // runs off the bottom.
  frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height())));
  window->move(frame.topLeft());
}

}  // namespace common
