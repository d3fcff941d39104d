#include "parcelon/player/ui/window_kind.h"

#include <QGuiApplication>
#include <QScreen>

#if PARCELON_HAVE_XCB
#include <xcb/xcb.h>
#include <cstdlib>
#include <cstring>
#endif

namespace parcelon {
namespace {

#if PARCELON_HAVE_XCB
xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}
#endif

}  // namespace

bool HasCompositingManager() {
  if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return true;
#if PARCELON_HAVE_XCB
  xcb_connection_t* c = X11Connection();
  if (!c) return false;
  const int screen = 0;  // Qt's xcb platform opens the default screen
  const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
  const xcb_atom_t atom = Atom(c, name.constData());
  if (atom == XCB_ATOM_NONE) return false;
  xcb_get_selection_owner_reply_t* reply = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom), nullptr);
  const bool owned = reply && reply->owner != XCB_NONE;
  std::free(reply);
  return owned;
#else
  return false;
#endif
}

void PrepareShowWindow(QWidget& window, bool translucent) {
  window.setAttribute(Qt::WA_TranslucentBackground, translucent);
  window.setAttribute(Qt::WA_NoSystemBackground, translucent);
#if PARCELON_HAVE_XCB
  xcb_connection_t* c = X11Connection();
  if (!c) return;
  // Set on the window before it is mapped, the window manager reads it when it manages
  // the window; Qt keeps state atoms it does not know about when it adds its own.
  const xcb_window_t id = xcb_window_t(window.winId());
  const xcb_atom_t states[] = {Atom(c, "_NET_WM_STATE_SKIP_TASKBAR"), Atom(c, "_NET_WM_STATE_SKIP_PAGER"),
                               Atom(c, "_NET_WM_STATE_ABOVE")};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32, 3, states);
  xcb_flush(c);
#endif
}

}  // namespace parcelon
