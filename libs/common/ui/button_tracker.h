#pragma once
// Press, hover and release of a picture button, apart from any widget: a click counts only
// when the button is released with the pointer inside it.
namespace common {

class CButtonTracker {
 public:
  enum class Look { Flat, Raised, Sunken };

  // Each returns true when the look may have changed, so the button redraws.
  // A press outside the button, or while a press is held, is ignored.
  bool Press(bool inside);
  // Pointer moved; `inside` says whether it is over the button now.
  bool Move(bool inside);
  // Pointer left the button while no press is held.
  bool Leave() { return Move(false); }
  // Ends a press; *clicked tells whether it counts as a click.
  bool Release(bool* clicked);
  // The press ends without a click (the button lost the mouse, was hidden or disabled).
  bool Cancel();

  void SetChecked(bool checked) { m_checked = checked; }
  bool Checked() const { return m_checked; }
  bool Pressed() const { return m_pressed; }
  bool Inside() const { return m_inside; }

  // Sunken when checked or while pressed with the pointer inside; raised while hovering;
  // flat otherwise.
  Look GetLook() const;

 private:
  bool m_checked = false;
  bool m_pressed = false;
  bool m_inside = false;
};

}  // namespace common
