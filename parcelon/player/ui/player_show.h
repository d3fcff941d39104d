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

  // Reads the package and starts the animation in `area`, or gives the reason (one English
  // sentence) the package is damaged or holds no animation we can show.
  text::Expected<void, QString> Begin(const QRect& area);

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

// The animation is read within the format's kAnimationLimits (package_reader.h).

// "Parcelon player: " + text on stderr, one line.
void ReportToStderr(const QString& text);

}  // namespace parcelon
