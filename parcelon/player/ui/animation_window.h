#pragma once
// The animation on the desktop: a frameless window above the others, without a taskbar
// entry, the size of the GIF's screen, its transparent pixels see-through (translucent
// window with a compositor, window mask without), travelling from the first to the last
// position over one pass. A click or Esc ends it early.
#include "parcelon/format/package_trailer.h"
#include "parcelon/player/animation_frames.h"
#include "parcelon/player/frame_composer.h"
#include "parcelon/player/player_seams.h"
#include "parcelon/show/playback.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace parcelon {

class CAnimationWindow : public QWidget {
  Q_OBJECT
 public:
  // `logo`: the picture shown small in a corner during the first second (null: none).
  CAnimationWindow(CAnimationFrames& frames, const PackageTrailer& trailer, QImage logo, const PlayerSeams& seams);

  // Places the window at the first position, shows frame 0 and starts the clock.
  void Begin(const QRect& availableArea);
  // Brings frames, position and logo up to the clock's time; the timer calls it, so can a test.
  void Tick();

  int FrameShown() const { return m_playback.Frame(); }
  int PassShown() const { return m_playback.Pass(); }
  QPoint FirstPosition() const { return m_from; }
  QPoint LastPosition() const { return m_to; }
  bool Translucent() const { return m_translucent; }
  // What the window shows now: the composed frame with the logo over it.
  const QImage& Shown() const { return m_shown; }

 signals:
  void FirstFramePainted();
  void Ended();  // the last pass is over, or the user ended the show

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void End();
  void Render(int64_t now);
  void UpdateMask();
  void Schedule(int64_t now);
  double LogoOpacity(int64_t now) const;

  CAnimationFrames& m_frames;
  PackageTrailer m_trailer;
  QImage m_logo;
  PlayerSeams m_seams;
  CFrameComposer m_composer;
  CPlayback m_playback;
  QImage m_shown;
  QImage m_maskBits;  // the mask last set, to set it again only when it changes
  QPoint m_from, m_to;
  int64_t m_start = 0;
  bool m_translucent = false;
  bool m_painted = false;
  bool m_ended = false;
  QTimer m_timer;
};

}  // namespace parcelon
