/*
 * Steps through frames on a tick clock that the caller supplies. After Start, the caller waits for
 * Due, draws CurrentFrame and reports it with Shown, which needs at least one frame.
 */
#include "quillet/preview/playback.h"

#include "libs/common/format_text.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

using namespace quillet;

CPlayback::CPlayback(std::vector<int> delays, int loopCount, bool infinite)
    : m_delays(std::move(delays)), m_loopCount(loopCount), m_infinite(infinite) {}

void CPlayback::Start(uint32_t now) {
  m_playing = !m_delays.empty();
  m_firstPass = true;
  m_current = 0;
  m_passesDone = 0;
  m_passStart = now;
  m_offset = 0;
}

uint32_t CPlayback::WaitAfter(int k) const {
  const int delay = m_delays[size_t(k)];
  return delay > 0 ? uint32_t(delay) * 10u : 1u;
}

bool CPlayback::Shown(uint32_t now) {
  const uint32_t due = Due();
  // The difference is read as signed, so it survives a wrap of the clock: due 0xFFFFFFF0 and now
  // 0x10 is 32 ms late.
  if (int32_t(now - due) > int32_t(kResyncMs)) m_passStart += now - due;
  m_offset += WaitAfter(m_current);
  if (++m_current < int(m_delays.size())) return false;
  m_firstPass = false;
  m_current = 0;
  ++m_passesDone;
  // The next pass starts where the schedule ended, not at now, so lateness under the limit does
  // not build up.
  m_passStart += m_offset;
  m_offset = 0;
  if (!m_infinite && m_loopCount < m_passesDone) m_playing = false;
  return true;
}

QString CPlayback::LoopText() const {
  if (m_infinite) return common::FormatText(QuilletString(IDS_LOOP), {m_passesDone + 1});
  return common::FormatText(QuilletString(IDS_LOOP_OF), {m_passesDone + 1, m_loopCount + 1});
}
