#pragma once
// Sound through ALSA, loaded when the show starts (dlopen of libasound.so.2, which
// PulseAudio and PipeWire serve too), on a thread of its own that opens the sound and pulls
// its samples. No library, no device or a format the device refuses: the reason goes to
// the show's report once and the show goes on silently.
#include "parcelon/show/show_seams.h"

#include <atomic>
#include <thread>

namespace parcelon::linuxplayer {

class CAlsaOutput : public show::IAudioOutput {
 public:
  ~CAlsaOutput() override;
  void Start(show::SoundOpener open, std::function<void(const std::string&)> failed) override;
  void Stop() override;

 private:
  void Play(const show::SoundOpener& open, const std::function<void(const std::string&)>& failed);

  std::thread m_thread;
  std::atomic<bool> m_stop{false};
};

}  // namespace parcelon::linuxplayer
