#pragma once
// What the player reaches outside itself, behind interfaces a test can replace: the clock,
// the audio output, the URL opener and the source of random positions.
#include "parcelon/player/sound_source.h"

#include <QUrl>
#include <cstdint>
#include <functional>

namespace parcelon {

class IClock {
 public:
  virtual ~IClock() = default;
  virtual int64_t NowMs() = 0;  // milliseconds on a steady clock
};

class IAudioOutput {
 public:
  virtual ~IAudioOutput() = default;
  // Starts playing `sound` (the output owns it from now on), or says why it cannot. Having
  // no audio device at all is not a failure: the output stays silent.
  virtual text::Expected<void, QString> Start(SoundStream sound) = 0;
  virtual void Stop() = 0;
};

class IUrlOpener {
 public:
  virtual ~IUrlOpener() = default;
  virtual bool Open(const QUrl& url) = 0;
};

struct PlayerSeams {
  IClock* clock = nullptr;
  IAudioOutput* audio = nullptr;
  IUrlOpener* urls = nullptr;
  std::function<uint32_t()> random;
  // The way see-through pixels are made: a translucent window (a compositor runs) or a
  // window mask. Unset: asked of the display.
  std::optional<bool> translucent;
};

// Only web and mail addresses are handed to the browser: "http", "https" and "mailto",
// with something after the scheme. Anything else (file:, a program's own schemes, a bare
// word) is shown to the user instead.
bool IsOpenableUrl(const QString& text, QUrl* url = nullptr);

}  // namespace parcelon
