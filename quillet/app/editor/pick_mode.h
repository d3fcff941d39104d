#pragma once
// The swatches' pick mode: while the transparent, foreground or background swatch is pressed,
// the picture and the palette window choose that swatch's index instead of editing. It ends
// when the swatch is released (the transparent swatch's pick then becomes one undo step), or
// without an undo step when a tool is chosen or another frame is shown.

namespace editor {

enum class PickTarget { None, Transparent, Foreground, Background };

// The target of a swatch control (None for any other control), and the control of a target
// (0 for None).
PickTarget PickTargetOfControl(int controlId);
int ControlOfPickTarget(PickTarget target);

class PickMode {
 public:
  PickTarget Target() const { return m_target; }
  bool Active() const { return m_target != PickTarget::None; }

  // `target` was pressed while the frame's transparent index was `transparentNow` (-1: none).
  void Enter(PickTarget target, int transparentNow);
  // `released` reported its release and pick mode ends; true when an undo step of the
  // transparent index is due, with TransparentBefore() as the index to go back to.
  bool Leave(PickTarget released);
  // Ends pick mode without an undo step; true when it was on.
  bool Cancel();
  // The transparent index when the transparent swatch's pick began.
  int TransparentBefore() const { return m_transparentBefore; }

  // What a palette-window selection assigns to the target: the one selected entry when it
  // differs from the target's index now; -1 (nothing) otherwise.
  static int SelectionToAssign(int selectedCount, int selectedIndex, int current);

 private:
  PickTarget m_target = PickTarget::None;
  int m_transparentBefore = -1;
};

}  // namespace editor
