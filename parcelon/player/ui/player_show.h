#pragma once
// One show of a package, start to end: the animation (with its logo and sound), then the
// message window, then the web address. The windows are thin; what to show comes from the
// package layout and the window-free pieces beside it.
#include "parcelon/player/animation_frames.h"
#include "parcelon/player/package_reader.h"
#include "parcelon/player/player_seams.h"

#include <QObject>
#include <QRect>
#include <memory>

namespace parcelon {

class CAnimationWindow;
class CMessageWindow;

class CPlayerShow : public QObject {
  Q_OBJECT
 public:
  CPlayerShow(QString packagePath, PlayerSeams seams);
  ~CPlayerShow() override;

  // Reads the package and starts the animation in `area`; false with the reason (one
  // English sentence) when the package is damaged or holds no animation we can show.
  bool Begin(const QRect& area, QString* why);

  CAnimationWindow* Animation() const { return m_animation.get(); }
  CMessageWindow* Message() const { return m_message.get(); }
  const PackageLayout& Layout() const { return m_layout; }

 signals:
  void Finished();

 private:
  void StartSound();
  void OnAnimationEnded();
  void ShowMessage();
  void OnMessageClosed();
  void OpenAddress();
  void End();
  QImage LoadLogo();
  bool StyleFitsBudget() const;

  QString m_path;
  PlayerSeams m_seams;
  PackageLayout m_layout;
  CAnimationFrames m_frames;
  QRect m_area;
  std::unique_ptr<CAnimationWindow> m_animation;
  std::unique_ptr<CMessageWindow> m_message;
  bool m_ended = false;
};

// Limits for the animation itself, larger than a style picture's: 16 Mpixels and 256 MiB a
// frame (one frame is held at a time), and a logical screen (the canvas, held twice while
// a frame restores the previous one) of 16 Mpixels.
constexpr GifLimits kAnimationLimits{uint64_t(1) << 24, uint64_t(256) << 20, uint64_t(1) << 24};

// "Parcelon player: " + text on stderr, one line.
void ReportToStderr(const QString& text);

}  // namespace parcelon
