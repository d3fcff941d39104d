#pragma once
// What the player's windows have in common: no frame, above other windows, no taskbar or
// pager entry, and see-through pixels done the way the display can.
#include <QWidget>

namespace parcelon {

constexpr Qt::WindowFlags kShowWindowFlags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;

// True when a compositing manager runs (X11: the _NET_WM_CM_Sn selection has an owner;
// Wayland always composes); false on other platforms, which then use a window mask.
bool HasCompositingManager();

// Translucent background or not; on X11 also asks the window manager to keep the window
// out of the taskbar and the pager.
void PrepareShowWindow(QWidget& window, bool translucent);

}  // namespace parcelon
