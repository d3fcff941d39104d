/*
 * Detects a running program by looking for its window class on the X server, behind a replaceable
 * interface. Callers ask Authoring() for the current finder, which is the installed override or
 * else a shared X11 one. Each X11 search opens its own connection and closes it again, so no
 * display state survives between calls.
 */
#include "parcelon/authoring_window.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#ifdef PARCELON_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace parcelon {
namespace {

constexpr char kWindowClass[] = "fd_frame";

#ifdef PARCELON_HAVE_XCB
// WM_CLASS holds "instance\0class\0".
bool HasClass(xcb_connection_t* c, xcb_window_t w) {
  // The length is counted in 32-bit units, so 64 reads up to 256 bytes. The reply is null if the
  // request fails, for instance when the window has just closed.
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64), nullptr);
  if (!r) return false;
  const char* p = static_cast<const char*>(xcb_get_property_value(r));
  const int n = xcb_get_property_value_length(r);
  bool match = false;
  for (int i = 0; i < n && !match;) {
    const void* nul = std::memchr(p + i, 0, size_t(n - i));
    int len = nul ? int(static_cast<const char*>(nul) - (p + i)) : n - i;
    // Compares whole strings, so "fd_frame2" does not match. For "ab\0fd_frame\0" the first pass
    // has length 2 and moves i to 3, where the second finds all 8 characters.
    match = len == int(sizeof kWindowClass - 1) && std::memcmp(p + i, kWindowClass, size_t(len)) == 0;
    i += len + 1;
  }
  std::free(r);
  return match;
}

bool FindOnDisplay() {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (!c || xcb_connection_has_error(c)) {
    // A failed connection is still an allocated object and has to be disconnected to release it.
    if (c) xcb_disconnect(c);
    return false;
  }
  bool found = false;
  for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem && !found; xcb_screen_next(&it)) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, it.data->root), nullptr);
    // Windows can vanish while the search runs, so a failed query skips that branch instead of
    // ending the search.
    if (!tree) continue;
    xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    // Window managers put the client one level below their frame: look at both levels.
    for (int i = 0; i < count && !found; ++i) {
      found = HasClass(c, children[i]);
      if (found) break;
      xcb_query_tree_reply_t* sub = xcb_query_tree_reply(c, xcb_query_tree(c, children[i]), nullptr);
      if (!sub) continue;
      xcb_window_t* inner = xcb_query_tree_children(sub);
      for (int j = 0; j < xcb_query_tree_children_length(sub) && !found; ++j) found = HasClass(c, inner[j]);
      std::free(sub);
    }
    std::free(tree);
  }
  xcb_disconnect(c);
  return found;
}
#else
// Without XCB support the search always answers not found.
bool FindOnDisplay() { return false; }
#endif

class X11AuthoringWindow : public AuthoringWindow {
 public:
  bool Find() override { return FindOnDisplay(); }
  void Enable(bool) override {}
};

// Not owned: whoever installs an override keeps it alive until it is replaced or reset to null.
AuthoringWindow* g_override = nullptr;

}  // namespace

std::unique_ptr<AuthoringWindow> MakeX11AuthoringWindow() { return std::make_unique<X11AuthoringWindow>(); }

AuthoringWindow& Authoring() {
  // Created on first use and kept for the life of the program, so returning from an override needs
  // no new setup.
  static std::unique_ptr<AuthoringWindow> x11 = MakeX11AuthoringWindow();
  return g_override ? *g_override : *x11;
}

void SetAuthoringWindow(AuthoringWindow* window) { g_override = window; }

}  // namespace parcelon
