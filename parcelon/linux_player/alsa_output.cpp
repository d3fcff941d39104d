/*
 * Plays one sound on a worker thread. Start launches Play, which opens the sound, the library and
 * the device in that order, then copies chunks to the device until the source ends or m_stop is
 * set. A failure in the opening steps goes to the failed callback; a write that fails later just
 * ends the sound. The callback runs on the worker thread, so it must not call Start or Stop, which
 * would make the thread join itself.
 */
#include "parcelon/linux_player/alsa_output.h"

#include "parcelon/linux_player/library_loader.h"

#include <alsa/asoundlib.h>  // types and constants only: the functions come from dlsym

#include <vector>

namespace parcelon::linuxplayer {
namespace {

constexpr unsigned kLatencyUs = 100000;  // how far ahead we write; also how long Stop may wait
constexpr size_t kChunkFrames = 2048;

void Quiet(const char*, int, const char*, int, const char*, ...) {}  // ALSA's own messages

// The types come from the header through decltype, so no ALSA symbol has to be linked.
struct Alsa {
  decltype(&snd_pcm_open) open = nullptr;
  decltype(&snd_pcm_set_params) setParams = nullptr;
  decltype(&snd_pcm_writei) writei = nullptr;
  decltype(&snd_pcm_recover) recover = nullptr;
  decltype(&snd_pcm_drain) drain = nullptr;
  decltype(&snd_pcm_close) close = nullptr;
  decltype(&snd_strerror) strerror = nullptr;
  decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
};

// The library's calls, or why it cannot be had.
text::Expected<const Alsa*, std::string> LoadAlsa() {
  static Alsa alsa;
  // A static's initialiser runs once even with several threads calling, so a failed load is
  // remembered and not tried again.
  static bool loaded = [] {
    CLibrary lib({"libasound.so.2"});
    if (!lib) return false;
    bool ok = lib.Get("snd_pcm_open", alsa.open) && lib.Get("snd_pcm_set_params", alsa.setParams) &&
              lib.Get("snd_pcm_writei", alsa.writei) && lib.Get("snd_pcm_recover", alsa.recover) &&
              lib.Get("snd_pcm_drain", alsa.drain) && lib.Get("snd_pcm_close", alsa.close) &&
              lib.Get("snd_strerror", alsa.strerror) && lib.Get("snd_lib_error_set_handler", alsa.setErrorHandler);
    // Without Keep, lib's destructor would unload the library and leave the pointers in the table
    // dangling.
    if (ok) lib.Keep();
    return ok;
  }();
  if (!loaded) return text::Unexpected(std::string("the sound library libasound.so.2 (ALSA) is not installed"));
  return &alsa;
}

snd_pcm_format_t FormatOf(show::SampleType type) {
  switch (type) {
    case show::SampleType::UInt8: return SND_PCM_FORMAT_U8;
    case show::SampleType::Int16: return SND_PCM_FORMAT_S16_LE;
    case show::SampleType::Int32: return SND_PCM_FORMAT_S32_LE;
    case show::SampleType::Float: return SND_PCM_FORMAT_FLOAT_LE;
  }
  return SND_PCM_FORMAT_S16_LE;
}

}  // namespace

CAlsaOutput::~CAlsaOutput() { Stop(); }

void CAlsaOutput::Start(show::SoundOpener open, std::function<void(const std::string&)> failed) {
  // Assigning to a thread that is still joinable ends the program, so the earlier one is joined
  // first. Only then may m_stop be cleared, or the old thread could miss it.
  Stop();
  m_stop = false;
  m_thread = std::thread([this, open = std::move(open), failed = std::move(failed)] { Play(open, failed); });
}

void CAlsaOutput::Stop() {
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
}

void CAlsaOutput::Play(const show::SoundOpener& open, const std::function<void(const std::string&)>& failed) {
  // Opened here and not in Start, so that a slow opening does not hold up the caller.
  show::SoundResult opened = open();
  if (!opened) return failed(opened.error());
  const std::unique_ptr<show::ISampleSource> sound = std::move(*opened);
  const text::Expected<const Alsa*, std::string> loaded = LoadAlsa();
  if (!loaded) return failed(loaded.error());
  const Alsa* alsa = *loaded;
  alsa->setErrorHandler(Quiet);
  snd_pcm_t* pcm = nullptr;
  if (const int e = alsa->open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0); e < 0)
    return failed(std::string("no audio device can be opened (") + alsa->strerror(e) + ")");
  const show::PcmFormat f = sound->Format();
  if (const int e = alsa->setParams(pcm, FormatOf(f.type), SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(f.channels),
                                    unsigned(f.sampleRate), 1, kLatencyUs);
      e < 0) {
    alsa->close(pcm);
    return failed(std::string("the audio device does not play this sound's format (") + alsa->strerror(e) + ")");
  }
  const size_t frameBytes = size_t(f.BytesPerFrame());
  // For 16-bit stereo this is 2048 × 4 = 8192 bytes.
  std::vector<uint8_t> buffer(kChunkFrames * frameBytes);
  bool ended = false;
  while (!m_stop) {
    const size_t got = sound->Read(buffer.data(), buffer.size());
    if (got == 0) {
      ended = true;
      break;
    }
    size_t done = 0;
    while (done < got / frameBytes && !m_stop) {
      snd_pcm_sframes_t n = alsa->writei(pcm, buffer.data() + done * frameBytes, got / frameBytes - done);
      // A successful recover returns 0, so done stays where it is and the same frames are offered
      // again.
      if (n < 0) n = alsa->recover(pcm, int(n), 1);  // an underrun after a stall: go on
      if (n < 0) {
        m_stop = true;
        break;
      }
      done += size_t(n);
    }
  }
  // Drain waits until the queued frames have been played; after Stop or a failed write it is
  // skipped.
  if (ended) alsa->drain(pcm);
  alsa->close(pcm);
}

}  // namespace parcelon::linuxplayer
