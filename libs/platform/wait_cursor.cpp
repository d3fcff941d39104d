#include "libs/platform/wait_cursor.h"

namespace platform {
namespace {
WaitCursorHooks g_hooks;
int g_depth = 0;
}  // namespace

void SetWaitCursorHooks(WaitCursorHooks hooks) { g_hooks = hooks; }
int WaitCursorDepth() { return g_depth; }

CWaitCursor::CWaitCursor() {
  if (g_depth++ == 0 && g_hooks.show) g_hooks.show();
}

CWaitCursor::~CWaitCursor() {
  if (--g_depth == 0 && g_hooks.restore) g_hooks.restore();
}

}  // namespace platform
