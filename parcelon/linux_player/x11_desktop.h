#pragma once
// The show's windows on an X11 display (XWayland included), through Xlib alone: override-
// redirect windows (no frame, placed exactly, above the others; the window manager leaves
// them alone), a 32-bit ARGB visual with per-pixel alpha when a compositing manager runs,
// else the default visual and a shape (the X shape extension) cut from the picture's opaque
// pixels. Esc is grabbed on the root window for the length of the show, so it ends the show
// even after a click on a see-through pixel went to the window below.
#include "libs/text/expected.h"
#include "parcelon/show/show.h"

#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;

namespace parcelon::linuxplayer {

class CX11Window;

// Milliseconds on the steady clock, the time base of the show and of the event loop.
class CSteadyClock : public show::IShowClock {
 public:
  int64_t NowMs() override;
};

class CX11Desktop : public show::IShowDesktop {
 public:
  // The display of $DISPLAY, or the reason there is none we can draw on.
  static text::Expected<std::unique_ptr<CX11Desktop>, std::string> Open();
  ~CX11Desktop() override;

  std::unique_ptr<show::IShowWindow> CreateWindow(int width, int height) override;
  bool Translucent() const override { return m_translucent; }
  show::IntRect Area() const override { return m_area; }

  // Runs `show` (already begun) until it finishes: events to the show, ticks at the times it
  // asks for, nothing in between. `untilFirstFrame`: returns as soon as the first picture is
  // on the screen (the start-up benchmark).
  void Run(show::CShow& show, bool untilFirstFrame);

 private:
  CX11Desktop() = default;
  text::Expected<void, std::string> Init();

  Display* m_display = nullptr;
  int m_screen = 0;
  unsigned long m_root = 0;
  bool m_translucent = false, m_shape = false;
  void* m_visual = nullptr;  // Visual*
  int m_depth = 0;
  unsigned long m_colormap = 0;
  show::IntRect m_area;
  bool m_escapeGrabbed = false;
  int m_escapeKey = 0;
  std::vector<CX11Window*> m_windows;  // the live ones, to find an event's window
  friend class CX11Window;
};

}  // namespace parcelon::linuxplayer
