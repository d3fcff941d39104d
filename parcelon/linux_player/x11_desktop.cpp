#include "parcelon/linux_player/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>

namespace parcelon::linuxplayer {
namespace {

constexpr long kEvents = ExposureMask | ButtonPressMask | KeyPressMask | StructureNotifyMask;
constexpr int kMaxWaitMs = 1000;

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// A grab another program holds (BadAccess) is not fatal: Esc then works while we have the
// keyboard focus, as keys do in any window.
bool g_grabFailed = false;
int IgnoreGrabError(Display*, XErrorEvent* e) {
  if (e->error_code == BadAccess) g_grabFailed = true;
  return 0;
}

Atom AtomOf(Display* d, const char* name) { return XInternAtom(d, name, False); }

}  // namespace

int64_t CSteadyClock::NowMs() { return linuxplayer::NowMs(); }

class CX11Window : public show::IShowWindow {
 public:
  CX11Window(CX11Desktop& desktop, int width, int height) : m_desktop(desktop), m_width(width), m_height(height) {
    Display* d = desktop.m_display;
    XSetWindowAttributes a{};
    a.override_redirect = True;
    a.background_pixel = 0;
    a.border_pixel = 0;
    a.colormap = desktop.m_colormap;
    a.event_mask = kEvents;
    m_window = XCreateWindow(d, desktop.m_root, 0, 0, unsigned(std::max(1, width)), unsigned(std::max(1, height)), 0,
                             desktop.m_depth, InputOutput, static_cast<Visual*>(desktop.m_visual),
                             CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWColormap | CWEventMask, &a);
    XStoreName(d, m_window, "Parcelon");
    XClassHint hint{const_cast<char*>("parcelon-player"), const_cast<char*>("Parcelon")};
    XSetClassHint(d, m_window, &hint);
    // What a window manager or a compositor reads of a window it does not manage: a kind that
    // is kept above and out of the taskbar.
    const Atom type = AtomOf(d, "_NET_WM_WINDOW_TYPE_NOTIFICATION");
    XChangeProperty(d, m_window, AtomOf(d, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    m_gc = XCreateGC(d, m_window, 0, nullptr);
    desktop.m_windows.push_back(this);
  }
  ~CX11Window() override {
    std::erase(m_desktop.m_windows, this);
    Display* d = m_desktop.m_display;
    XFreeGC(d, m_gc);
    XDestroyWindow(d, m_window);
    XFlush(d);
  }

  void Present(const show::RasterImage& picture, bool reshape) override {
    m_picture = picture;
    if (reshape && m_desktop.m_shape) Reshape();
    Draw();
  }
  void Move(show::IntPoint p) override {
    XMoveWindow(m_desktop.m_display, m_window, p.x, p.y);
    XRaiseWindow(m_desktop.m_display, m_window);  // stay above windows raised since
  }
  void Show(show::IntPoint p) override {
    Display* d = m_desktop.m_display;
    XMoveWindow(d, m_window, p.x, p.y);
    XMapRaised(d, m_window);
    m_shown = true;
  }
  void Hide() override {
    if (!m_shown) return;
    m_shown = false;
    m_mapped = false;
    XUnmapWindow(m_desktop.m_display, m_window);
    XFlush(m_desktop.m_display);
  }

  unsigned long Id() const { return m_window; }
  bool Mapped() const { return m_mapped; }
  void OnMapped() {
    m_mapped = true;
    // An override-redirect window gets the keyboard only when it asks for it.
    XSetInputFocus(m_desktop.m_display, m_window, RevertToPointerRoot, CurrentTime);
  }
  void Draw() {
    if (m_picture.Empty() || !m_shown) return;
    Display* d = m_desktop.m_display;
    XImage* image = XCreateImage(d, static_cast<Visual*>(m_desktop.m_visual), unsigned(m_desktop.m_depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<uint32_t*>(m_picture.Pixels().data())),
                                 unsigned(m_picture.Width()), unsigned(m_picture.Height()), 32, m_picture.Width() * 4);
    if (!image) return;
    image->byte_order = LSBFirst;  // our pixels are native words; Xlib swaps for a server that differs
    XPutImage(d, m_window, m_gc, image, 0, 0, 0, 0, unsigned(m_picture.Width()), unsigned(m_picture.Height()));
    image->data = nullptr;  // ours, not Xlib's to free
    XDestroyImage(image);
  }

 private:
  void Reshape() {
    Display* d = m_desktop.m_display;
    std::vector<uint8_t> bits = show::OpaqueMask(m_picture);
    const Pixmap mask = XCreateBitmapFromData(d, m_window, reinterpret_cast<const char*>(bits.data()),
                                              unsigned(m_picture.Width()), unsigned(m_picture.Height()));
    XShapeCombineMask(d, m_window, ShapeBounding, 0, 0, mask, ShapeSet);
    XFreePixmap(d, mask);
  }

  CX11Desktop& m_desktop;
  int m_width, m_height;
  unsigned long m_window = 0;
  GC m_gc = nullptr;
  show::RasterImage m_picture;
  bool m_shown = false, m_mapped = false;
};

text::Expected<std::unique_ptr<CX11Desktop>, std::string> CX11Desktop::Open() {
  std::unique_ptr<CX11Desktop> desktop(new CX11Desktop());
  if (text::Expected<void, std::string> ready = desktop->Init(); !ready)
    return text::Unexpected(std::move(ready).error());
  return desktop;
}

text::Expected<void, std::string> CX11Desktop::Init() {
  m_display = XOpenDisplay(nullptr);
  if (!m_display)
    return text::Unexpected(
        std::string("there is no X display to show the animation on (DISPLAY is not set or cannot be reached)."));
  Display* d = m_display;
  m_screen = DefaultScreen(d);
  m_root = RootWindow(d, m_screen);
  int eventBase, errorBase;
  m_shape = XShapeQueryExtension(d, &eventBase, &errorBase);
  // A compositing manager owns the selection _NET_WM_CM_S<screen>; then a 32-bit visual's
  // alpha shows the desktop through.
  const std::string selection = "_NET_WM_CM_S" + std::to_string(m_screen);
  XVisualInfo argb{};
  const bool composited = XGetSelectionOwner(d, AtomOf(d, selection.c_str())) != None;
  if (composited && XMatchVisualInfo(d, m_screen, 32, TrueColor, &argb) && argb.red_mask == 0xFF0000 &&
      argb.green_mask == 0xFF00 && argb.blue_mask == 0xFF) {
    m_translucent = true;
    m_visual = argb.visual;
    m_depth = 32;
    m_colormap = XCreateColormap(d, m_root, argb.visual, AllocNone);
  } else {
    Visual* visual = DefaultVisual(d, m_screen);
    m_depth = DefaultDepth(d, m_screen);
    if (visual->c_class != TrueColor || m_depth < 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF) {
      return text::Unexpected(std::string("the display does not have 24-bit colour."));
    }
    m_visual = visual;
    m_colormap = DefaultColormap(d, m_screen);
  }
  m_area = {0, 0, DisplayWidth(d, m_screen), DisplayHeight(d, m_screen)};
  // The desktop's work area (the screen without its panels), when the window manager says.
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, m_root, AtomOf(d, "_NET_WORKAREA"), 0, 4, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success &&
      data && format == 32 && count >= 4) {
    const long* v = reinterpret_cast<const long*>(data);
    if (v[2] > 0 && v[3] > 0) m_area = {int(v[0]), int(v[1]), int(v[2]), int(v[3])};
  }
  if (data) XFree(data);
  m_escapeKey = XKeysymToKeycode(d, XK_Escape);
  if (m_escapeKey) {
    XErrorHandler old = XSetErrorHandler(IgnoreGrabError);
    XGrabKey(d, m_escapeKey, AnyModifier, m_root, False, GrabModeAsync, GrabModeAsync);
    XSync(d, False);
    XSetErrorHandler(old);
    m_escapeGrabbed = !g_grabFailed;
  }
  return {};
}

CX11Desktop::~CX11Desktop() {
  if (!m_display) return;
  if (m_escapeGrabbed) XUngrabKey(m_display, m_escapeKey, AnyModifier, m_root);
  XCloseDisplay(m_display);
}

std::unique_ptr<show::IShowWindow> CX11Desktop::CreateWindow(int width, int height) {
  auto window = std::make_unique<CX11Window>(*this, width, height);
  return window;
}

void CX11Desktop::Run(show::CShow& show, bool untilFirstFrame) {
  Display* d = m_display;
  const int fd = ConnectionNumber(d);
  while (!show.Finished()) {
    while (XPending(d) && !show.Finished()) {
      XEvent e;
      XNextEvent(d, &e);
      switch (e.type) {
        case MapNotify:
        case Expose: {
          // The windows are ours; find the one by its id through the event's window.
          CX11Window* w = nullptr;
          for (CX11Window* candidate : m_windows)
            if (candidate->Id() == e.xany.window) w = candidate;
          if (!w) break;
          if (e.type == MapNotify) w->OnMapped();
          w->Draw();
          if (untilFirstFrame) {
            XSync(d, False);
            return;
          }
          break;
        }
        case ButtonPress: show.Click(); break;
        case KeyPress: {
          const KeySym key = XLookupKeysym(&e.xkey, 0);
          if (key == XK_Escape) show.Key(show::ShowKey::Escape);
          else if (key == XK_Return || key == XK_KP_Enter) show.Key(show::ShowKey::Enter);
          break;
        }
        default: break;
      }
    }
    if (show.Finished()) break;
    show.Tick();
    XFlush(d);
    if (show.Finished()) break;
    const int64_t wait = std::clamp<int64_t>(show.NextWakeMs() - NowMs(), 0, kMaxWaitMs);
    if (XPending(d)) continue;
    pollfd p{fd, POLLIN, 0};
    poll(&p, 1, int(wait));
  }
  XSync(d, False);
}

}  // namespace parcelon::linuxplayer
