#pragma once
// The authoring program's main window (class "fd_frame"), whose presence at start-up puts
// Parcelon in export mode. Reached through a seam so tests can say "found" or "not found".
#include <memory>

namespace parcelon {

class AuthoringWindow {
 public:
  virtual ~AuthoringWindow() = default;
  // True when a top-level window of class "fd_frame" exists.
  virtual bool Find() = 0;
  // Disables or re-enables the window found. Under X11 another program's window cannot be
  // disabled from outside, so the X11 finder only remembers the request.
  virtual void Enable(bool enable) = 0;
};

// The finder in use: the X11 one unless a test installed its own.
AuthoringWindow& Authoring();
void SetAuthoringWindow(AuthoringWindow* window);  // nullptr: back to the X11 finder

// Looks through the X server's top-level windows for WM_CLASS "fd_frame" (instance or class
// part). Without a display, or without X11 support in this build, nothing is found.
std::unique_ptr<AuthoringWindow> MakeX11AuthoringWindow();

}  // namespace parcelon
