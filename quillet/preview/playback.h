#pragma once
// The preview's frame stepping, delays and pass counting, with no timer: the dialog asks
// which frame is due and when, shows it, and says so.
//
// Frames are scheduled from the start of the pass: frame k is due at the pass start plus the
// waits of the frames before it (a frame's wait is its delay × 10 ms, at least 1 ms), so the
// time spent drawing does not add up from frame to frame. A frame shown more than
// kResyncMs late moves the schedule to it (the machine was stopped, a window was dragged)
// rather than rushing the frames after it.
//
// Passes: a file with loop count n plays n + 1 times; 0 with the infinite flag until
// stopped; without a looping block (0, not infinite) once.
#include <QString>
#include <cstdint>
#include <vector>

class CPlayback {
 public:
  static constexpr uint32_t kResyncMs = 1000;

  // delays: per frame, hundredths of a second.
  CPlayback(std::vector<int> delays, int loopCount, bool infinite);

  // A new play from frame 0, due at `now` (ms of a tick clock).
  void Start(uint32_t now);
  void Stop() { m_playing = false; }
  bool IsPlaying() const { return m_playing; }

  int CurrentFrame() const { return m_current; }
  uint32_t Due() const { return m_passStart + m_offset; }
  int PassesDone() const { return m_passesDone; }
  bool IsFirstPass() const { return m_firstPass; }

  // The current frame went up at `now`: on to the next. True when that ended a pass (and the
  // loop text changes, or playing stopped after the last pass).
  bool Shown(uint32_t now);

  // "(Loop %d)" or "(Loop %d of %d)" for the pass under way.
  QString LoopText() const;

  // Wait after frame k, ms.
  uint32_t WaitAfter(int k) const;

 private:
  std::vector<int> m_delays;
  int m_loopCount;
  bool m_infinite;
  bool m_playing = false;
  bool m_firstPass = true;
  int m_current = 0;
  int m_passesDone = 0;
  uint32_t m_passStart = 0;
  uint32_t m_offset = 0;  // due time of the current frame from the pass start, ms
};
