#pragma once
// The real seams of the player: a steady clock, the sound through Qt Multimedia and the
// desktop's default browser.
#include "parcelon/player/player_seams.h"

#include <QElapsedTimer>
#include <memory>

class QAudioSink;

namespace parcelon {

class CSteadyClock : public IClock {
 public:
  CSteadyClock() { m_timer.start(); }
  int64_t NowMs() override { return m_timer.elapsed(); }

 private:
  QElapsedTimer m_timer;
};

// PCM through QAudioSink on the default output. Without any audio output device the sound
// is skipped quietly: a server or a CI machine plays the show without it.
class CQtAudioOutput : public IAudioOutput {
 public:
  CQtAudioOutput();
  ~CQtAudioOutput() override;
  text::Expected<void, QString> Start(SoundStream sound) override;
  void Stop() override;

 private:
  std::unique_ptr<QIODevice> m_samples;
  std::unique_ptr<QAudioSink> m_sink;
};

// QDesktopServices: xdg-open on Linux, given the URL as one argument, no shell.
class CDesktopUrlOpener : public IUrlOpener {
 public:
  bool Open(const QUrl& url) override;
};

}  // namespace parcelon
