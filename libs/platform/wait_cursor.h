#pragma once
// The wait cursor over a long step (opening, saving, optimising, undo). Engine code puts a
// CWaitCursor on the stack; what it shows is the hook the program installs (the Qt program:
// the busy arrow over every window). Without a hook (quillet-cli, engine tests) it shows
// nothing. Nested cursors count: the cursor goes back when the outermost one ends.
namespace platform {

struct WaitCursorHooks {
  void (*show)() = nullptr;      // the outermost wait begins
  void (*restore)() = nullptr;   // the outermost wait ends
  void (*arrow)() = nullptr;     // a box the user must answer comes up: the normal arrow
  void (*arrowEnd)() = nullptr;  // that box is gone: back to what showed before
};
void SetWaitCursorHooks(WaitCursorHooks hooks);
// How many waits are open now (0: the normal cursor).
int WaitCursorDepth();

class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// The normal arrow while a box the user must answer is up (an error report), whatever
// cursor showed before; that cursor comes back when it ends.
class CArrowCursor {
 public:
  CArrowCursor();
  ~CArrowCursor();
  CArrowCursor(const CArrowCursor&) = delete;
  CArrowCursor& operator=(const CArrowCursor&) = delete;

 private:
  void (*m_end)() = nullptr;  // the hook in force when it began
};

}  // namespace platform
