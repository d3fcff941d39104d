/*
 * Counts open waits across threads and calls the hooks only as the count leaves zero or returns to
 * it.
 */
#include "libs/platform/wait_cursor.h"

#include <atomic>

namespace platform {
namespace {
WaitCursorHooks g_hooks;
std::atomic<int> g_depth{0};  // runs on worker threads (quillet-cli's batches) count too
}  // namespace

void SetWaitCursorHooks(WaitCursorHooks hooks) { g_hooks = hooks; }
int WaitCursorDepth() { return g_depth; }

CWaitCursor::CWaitCursor() {
  // Tests the count before the increment, so just one of several simultaneous waits sees 0.
  if (g_depth++ == 0 && g_hooks.show) g_hooks.show();
}

CWaitCursor::~CWaitCursor() {
  if (--g_depth == 0 && g_hooks.restore) g_hooks.restore();
}

CArrowCursor::CArrowCursor() {
  if (g_hooks.arrow) {
    g_hooks.arrow();
    // Taken only when arrow() ran, so an end never comes without its beginning.
    m_end = g_hooks.arrowEnd;
  }
}

CArrowCursor::~CArrowCursor() {
  if (m_end) m_end();
}

}  // namespace platform
