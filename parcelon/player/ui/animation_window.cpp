/*
 * Runs the show from a single-shot timer. Begin fixes both end positions and the start time, and
 * puts up frame 0; each Tick then asks the playback how many frames have come due, composes them,
 * renders, moves the window and schedules the next wake-up. Render puts the logo over a copy of
 * the canvas, and paintEvent only copies that picture to the screen. The last pass, a click and
 * Esc all finish in End.
 */
#include "parcelon/player/ui/animation_window.h"

#include "parcelon/player/placement.h"
#include "parcelon/player/ui/window_kind.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>

namespace parcelon {
namespace {

constexpr int64_t kLogoFullMs = 1000;  // the logo is shown whole for the first second...
constexpr int64_t kLogoFadeMs = 500;   // ...then fades out over half a second
constexpr int64_t kMoveStepMs = 30;    // window moves while travelling, about 33 a second
constexpr int64_t kFadeStepMs = 40;
constexpr int kLogoMargin = 4;

// The logo's place: the bottom-right corner, at most a third of the window each way.
QRect LogoRect(QSize window, QSize logo) {
  if (logo.isEmpty()) return {};
  const QSize room(std::max(1, window.width() / 3), std::max(1, window.height() / 3));
  const QSize size =
      logo.width() <= room.width() && logo.height() <= room.height() ? logo : logo.scaled(room, Qt::KeepAspectRatio);
  // In a 300 × 240 window the room is 100 × 80, so a 200 × 100 logo shrinks to 100 × 50 and lands
  // at (196, 186).
  return {window.width() - size.width() - kLogoMargin, window.height() - size.height() - kLogoMargin, size.width(),
          size.height()};
}

}  // namespace

CAnimationWindow::CAnimationWindow(CAnimationFrames& frames, const PackageTrailer& trailer, QImage logo,
                                   const PlayerSeams& seams)
    : QWidget(nullptr, kShowWindowFlags), m_frames(frames), m_trailer(trailer), m_logo(std::move(logo)), m_seams(seams),
      m_composer(frames.CanvasSize()), m_playback(frames.DelaysMs(), PlaysOf(trailer)) {
  m_translucent = seams.translucent.value_or(HasCompositingManager());
  PrepareShowWindow(*this, m_translucent);
  setFixedSize(m_composer.CanvasSize());
  setCursor(Qt::PointingHandCursor);
  m_timer.setSingleShot(true);
  m_timer.setTimerType(Qt::PreciseTimer);
  connect(&m_timer, &QTimer::timeout, this, &CAnimationWindow::Tick);
}

void CAnimationWindow::Begin(const QRect& area) {
  m_from = PositionFor(m_trailer.firstPosition, area, size(), m_seams.random);
  m_to = PositionFor(m_trailer.lastPosition, area, size(), m_seams.random);
  m_start = m_seams.clock->NowMs();
  m_playback.Start(m_start);
  // Composed and rendered before show(), so the first paint already has a picture.
  m_composer.ShowFrame(0, m_frames.Decode(0));
  Render(m_start);
  move(m_from);
  show();
  raise();
  activateWindow();
  Schedule(m_start);
}

void CAnimationWindow::Tick() {
  if (m_ended) return;
  const int64_t now = m_seams.clock->NowMs();
  // Read before Advance, which moves the playback on; the loop below needs the old frame to start
  // from.
  const int before = m_playback.Frame();
  const int steps = m_playback.Advance(now);
  // Every step is composed in order (disposal depends on the frame before), shown or not.
  for (int i = 0, frame = before; i < steps; ++i) {
    frame = frame + 1 == m_frames.Count() ? 0 : frame + 1;
    m_composer.ShowFrame(frame, m_frames.Decode(frame));
  }
  // Tested before rendering and scheduling, so the window closes without another repaint and the
  // timer is not started again.
  if (m_playback.Finished()) {
    End();
    return;
  }
  if (steps > 0 || !m_logo.isNull()) Render(now);  // a fading logo changes the picture too
  move(TravelPoint(m_from, m_to, m_playback.FirstPassProgress(now)));
  Schedule(now);
}

double CAnimationWindow::LogoOpacity(int64_t now) const {
  if (m_logo.isNull()) return 0;
  const int64_t t = now - m_start;
  if (t < kLogoFullMs) return 1;
  // Falls in a straight line: 1250 ms after the start it is 1 - 250 / 500 = 0.5, and from 1500 ms
  // on it is 0.
  return std::max(0.0, 1.0 - double(t - kLogoFullMs) / double(kLogoFadeMs));
}

void CAnimationWindow::Render(int64_t now) {
  // QImage copies on write, so painting the logo here leaves the composer's canvas untouched;
  // later frames build on it.
  m_shown = m_composer.Canvas();
  const double opacity = LogoOpacity(now);
  if (opacity > 0) {
    QPainter p(&m_shown);
    p.setOpacity(opacity);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(LogoRect(size(), m_logo.size()), m_logo);
  } else {
    // A null logo also stops the extra renders in Tick and the fade wake-ups in Schedule.
    m_logo = QImage();  // faded out for good
  }
  if (!m_translucent) UpdateMask();
  update();
}

void CAnimationWindow::UpdateMask() {
  QImage bits = m_shown.createAlphaMask();  // 1 where the pixel is at least half opaque
  if (bits == m_maskBits) return;
  m_maskBits = bits;
  setMask(QBitmap::fromImage(m_maskBits));
}

// Wakes at the earliest of the next frame, the next travel step and the next fade step. With a
// frame due in 100 ms, the window travelling and a logo present, that is 30 ms. A time already
// past gives 0, so a late Tick is followed by another at once.
void CAnimationWindow::Schedule(int64_t now) {
  int64_t next = m_playback.NextDueMs();
  if (m_playback.FirstPassProgress(now) < 1.0 && m_from != m_to) next = std::min(next, now + kMoveStepMs);
  if (!m_logo.isNull()) next = std::min(next, now + kFadeStepMs);
  m_timer.start(int(std::clamp<int64_t>(next - now, 0, 1 << 30)));
}

void CAnimationWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setCompositionMode(QPainter::CompositionMode_Source);  // translucent pixels replace, not blend
  p.drawImage(0, 0, m_shown);
  if (!m_painted) {
    m_painted = true;
    emit FirstFramePainted();
  }
}

void CAnimationWindow::mousePressEvent(QMouseEvent*) { End(); }

void CAnimationWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) End();
  else QWidget::keyPressEvent(event);
}

void CAnimationWindow::End() {
  if (m_ended) return;
  // Set before hide() and the signal, so a call arriving from either returns at once and Ended is
  // emitted only once.
  m_ended = true;
  m_timer.stop();
  hide();
  emit Ended();
}

}  // namespace parcelon
