/*
 * Keeps a schedule of due times against a clock that the caller supplies. Start sets the first due
 * time and so must come before Advance, which steps through the frames. Each new due time builds
 * on the previous one, not on the moment of the call, so small delays do not add up.
 */
#include "parcelon/show/playback.h"

#include <algorithm>

namespace parcelon {
namespace {
constexpr int kFastDelayMs = 100;    // what a delay of 0 or 1 hundredth is shown for
constexpr int64_t kMaxLagMs = 1000;  // further behind than this: restart the schedule
}  // namespace

int FrameDelayMs(int hundredths) { return hundredths <= 1 ? kFastDelayMs : hundredths * 10; }

CPlayback::CPlayback(std::vector<int> delaysMs, int passes)
    : m_delays(std::move(delaysMs)), m_passes(std::max(0, passes)) {
  if (m_delays.empty()) m_delays.push_back(kFastDelayMs);
  // With at least 1 ms a frame, each step moves the due time on, so the loop in Advance ends, and
  // the pass length is never 0 as a divisor.
  for (int& d : m_delays) d = std::max(d, 1);
  for (int d : m_delays) m_passMs += d;
}

void CPlayback::Start(int64_t nowMs) {
  m_start = nowMs;
  m_frame = 0;
  m_pass = 0;
  m_finished = false;
  m_due = nowMs + m_delays[0];
}

int CPlayback::Advance(int64_t nowMs) {
  int steps = 0;
  while (!m_finished && nowMs >= m_due) {
    const bool lastFrame = m_frame + 1 == int(m_delays.size());
    if (lastFrame && m_passes != 0 && m_pass + 1 >= m_passes) {
      m_finished = true;  // the last frame has had its time
      break;
    }
    m_frame = lastFrame ? 0 : m_frame + 1;
    if (lastFrame) ++m_pass;
    m_due += m_delays[size_t(m_frame)];
    ++steps;
    if (nowMs - m_due > kMaxLagMs) m_due = nowMs + m_delays[size_t(m_frame)];
  }
  return steps;
}

double CPlayback::FirstPassProgress(int64_t nowMs) const {
  if (m_pass > 0 || m_finished) return 1.0;
  return std::clamp(double(nowMs - m_start) / double(m_passMs), 0.0, 1.0);
}

}  // namespace parcelon
