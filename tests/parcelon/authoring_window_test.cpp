// The X11 finder against a real X server: a window of class "fd_frame" is found, others not.
#include "parcelon/authoring_window.h"

#if __has_include(<xcb/xcb.h>)

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <unistd.h>
#include <xcb/xcb.h>
#include <cstring>

using namespace parcelon;

namespace {

// Runs Xvfb for as long as the object lives. Ok() is false when Xvfb isn't installed or its socket
// never appears, and the test then skips instead of failing.
class XServer {
 public:
  XServer() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return;
    // The process id picks a display from 100 to 899, so tests running side by side seldom
    // collide: pid 12345 gives 100 + 345, display ":445".
    m_display = QStringLiteral(":%1").arg(100 + getpid() % 800);
    m_process.start(xvfb, {m_display, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const QString socket = QStringLiteral("/tmp/.X11-unix/X") + m_display.mid(1);
    // The socket file is the sign that the server is listening; the wait gives up after 100 x 50
    // ms, 5 seconds.
    for (int i = 0; i < 100 && !QFileInfo::exists(socket); ++i) QThread::msleep(50);
    m_ok = QFileInfo::exists(socket);
  }
  ~XServer() {
    m_process.terminate();
    m_process.waitForFinished(3000);
  }
  bool Ok() const { return m_ok; }
  QByteArray Display() const { return m_display.toLatin1(); }

 private:
  QProcess m_process;
  QString m_display;
  bool m_ok = false;
};

// WM_CLASS is two strings, instance then class, each ended by a NUL. `length` must count both
// NULs, so callers pass sizeof of the array; strlen would stop after the instance.
xcb_window_t MakeWindow(xcb_connection_t* c, const char* wmClass, size_t length) {
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  xcb_window_t w = xcb_generate_id(c);
  xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, 0, nullptr);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, uint32_t(length), wmClass);
  xcb_map_window(c, w);
  xcb_flush(c);
  // The reply comes only after the server has handled the requests before it, so the window exists
  // for other clients once this returns.
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));  // round trip
  return w;
}

TEST(AuthoringWindowX11, FindsTheClassOnTheDisplay) {
  XServer server;
  if (!server.Ok()) GTEST_SKIP() << "no Xvfb to run an X server";
  const QByteArray oldDisplay = qgetenv("DISPLAY");
  // The finder takes no display argument, so DISPLAY must name the test server before it is made.
  qputenv("DISPLAY", server.Display());
  std::unique_ptr<AuthoringWindow> finder = MakeX11AuthoringWindow();
  xcb_connection_t* c = xcb_connect(server.Display().constData(), nullptr);
  ASSERT_FALSE(xcb_connection_has_error(c));
  EXPECT_FALSE(finder->Find());
  static const char other[] = "fd_frame_x\0Other";
  MakeWindow(c, other, sizeof other);
  EXPECT_FALSE(finder->Find());  // a longer name is not the class
  static const char authoring[] = "frondel\0fd_frame";
  xcb_window_t w = MakeWindow(c, authoring, sizeof authoring);
  EXPECT_TRUE(finder->Find());
  xcb_destroy_window(c, w);
  // Waits until the server has carried out the destroy; without it Find() could still meet the
  // window.
  free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  EXPECT_FALSE(finder->Find());
  xcb_disconnect(c);
  qputenv("DISPLAY", oldDisplay);
  // qgetenv returns an empty array for an unset variable, so an empty old value is put back as
  // unset.
  if (oldDisplay.isEmpty()) qunsetenv("DISPLAY");
}

TEST(AuthoringWindowX11, NoDisplayFindsNothing) {
  const QByteArray oldDisplay = qgetenv("DISPLAY");
  // Outside the range XServer draws from, so no server of these tests answers here.
  qputenv("DISPLAY", ":9999");
  EXPECT_FALSE(MakeX11AuthoringWindow()->Find());
  qputenv("DISPLAY", oldDisplay);
  if (oldDisplay.isEmpty()) qunsetenv("DISPLAY");
}

}  // namespace

#endif  // xcb
