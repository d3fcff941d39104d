#pragma once
// Frame timing of the animation (both players), with no timer of its own: the window asks it which frame is
// due at a moment and when the next one is, so the whole show can be stepped by a test clock.
//
// Delays follow what browsers do: a delay of 0 or 1 hundredth (which many files carry to
// mean "as fast as possible") is shown for 100 ms; every other delay as written, in 10 ms.
#include <cstdint>
#include <vector>

namespace parcelon {

// Milliseconds a frame stays with the GIF delay `hundredths`.
int FrameDelayMs(int hundredths);

class CPlayback {
 public:
  // `delaysMs` one per frame (at least one); `passes` 0 plays for ever.
  CPlayback(std::vector<int> delaysMs, int passes);

  // Shows frame 0 of pass 0 at `nowMs`.
  void Start(int64_t nowMs);
  // Moves on to the frame due at `nowMs`; returns how many frame steps were taken (each one
  // must be composed in order). A timer that fired very late does not replay the missed
  // frames in a burst: after more than a second behind, the schedule restarts from now.
  int Advance(int64_t nowMs);

  int Frame() const { return m_frame; }
  int Pass() const { return m_pass; }
  bool Finished() const { return m_finished; }
  // When the current frame's delay ends (also the end of the show on the last frame).
  int64_t NextDueMs() const { return m_due; }
  int64_t PassDurationMs() const { return m_passMs; }
  // 0 at the start, 1 at the end of the first pass and ever after.
  double FirstPassProgress(int64_t nowMs) const;

 private:
  std::vector<int> m_delays;
  int m_passes;
  int64_t m_passMs = 0;
  int64_t m_start = 0;
  int64_t m_due = 0;
  int m_frame = 0, m_pass = 0;
  bool m_finished = false;
};

}  // namespace parcelon
