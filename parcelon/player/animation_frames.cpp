#include "parcelon/player/animation_frames.h"

#include "parcelon/player/frame_composer.h"
#include "parcelon/show/playback.h"

namespace parcelon {

bool CAnimationFrames::Open(QByteArray bytes, const GifLimits& limits) {
  m_bytes = std::move(bytes);
  m_controls.clear();
  m_next = 0;
  if (!m_reader.Open(reinterpret_cast<const uint8_t*>(m_bytes.constData()), size_t(m_bytes.size()), limits))
    return false;
  for (GifFrame frame; m_reader.Next(frame, false);) m_controls.push_back(frame);
  m_reader.Rewind();
  if (m_controls.empty()) return false;
  const GifScreen& screen = m_reader.Screen();
  m_canvas = CanvasSizeOf({screen.screenWidth, screen.screenHeight}, m_controls.front());
  return !m_canvas.isEmpty();
}

std::vector<int> CAnimationFrames::DelaysMs() const {
  std::vector<int> delays;
  for (const GifFrame& f : m_controls) delays.push_back(FrameDelayMs(f.delay));
  return delays;
}

const GifFrame& CAnimationFrames::Decode(int index) {
  if (index < m_next) {
    m_reader.Rewind();
    m_next = 0;
  }
  GifFrame skipped;
  while (m_next < index && m_reader.Next(skipped, false)) ++m_next;
  if (!m_reader.Next(m_current, true)) m_current = m_controls[size_t(std::clamp(index, 0, Count() - 1))];
  m_next = index + 1;
  return m_current;
}

}  // namespace parcelon
