#include "parcelon/player/sound_source.h"

#include <QFileInfo>

#include <fluidsynth.h>

namespace parcelon {
namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr qint64 kFrameBytes = kChannels * 2;  // 16-bit stereo

// FluidSynth's settings, synthesiser and file player, rendering on demand: whatever reads
// this device pulls the next samples, so no audio driver of FluidSynth's own is opened.
class CMidiRenderer : public QIODevice {
 public:
  ~CMidiRenderer() override {
    if (m_player) {
      fluid_player_stop(m_player);
      delete_fluid_player(m_player);
    }
    if (m_synth) delete_fluid_synth(m_synth);
    if (m_settings) delete_fluid_settings(m_settings);
  }

  // Done, or why FluidSynth cannot play the file.
  text::Expected<void, QString> Load(const QByteArray& midi, const QString& soundFont) {
    m_settings = new_fluid_settings();
    if (!m_settings) return Fail("FluidSynth cannot start");
    fluid_settings_setnum(m_settings, "synth.sample-rate", kRate);
    // Samples of the (large) sound font are loaded when an instrument first needs them.
    fluid_settings_setint(m_settings, "synth.dynamic-sample-loading", 1);
    m_synth = new_fluid_synth(m_settings);
    if (!m_synth) return Fail("FluidSynth cannot start");
    if (fluid_synth_sfload(m_synth, QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED)
      return Fail("the sound font cannot be loaded");
    m_player = new_fluid_player(m_synth);
    if (!m_player || fluid_player_add_mem(m_player, midi.constData(), size_t(midi.size())) != FLUID_OK ||
        fluid_player_play(m_player) != FLUID_OK)
      return Fail("FluidSynth does not accept the MIDI file");
    if (!open(QIODevice::ReadOnly)) return text::Unexpected(QString());
    return {};
  }

  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override { return Playing() ? (1 << 16) + QIODevice::bytesAvailable() : 0; }

 protected:
  qint64 readData(char* data, qint64 maxSize) override {
    const int frames = int(std::min<qint64>(maxSize / kFrameBytes, 1 << 14));
    if (!Playing()) return -1;  // the tune has ended
    if (frames <= 0) return 0;
    if (fluid_synth_write_s16(m_synth, frames, data, 0, 2, data, 1, 2) != FLUID_OK) return -1;
    return frames * kFrameBytes;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  bool Playing() const { return m_player && fluid_player_get_status(m_player) == FLUID_PLAYER_PLAYING; }
  static text::Unexpected<QString> Fail(const char* text) { return text::Unexpected(QString::fromLatin1(text)); }

  fluid_settings_t* m_settings = nullptr;
  fluid_synth_t* m_synth = nullptr;
  fluid_player_t* m_player = nullptr;
};

}  // namespace

QString FindSoundFont() {
  const QString named = qEnvironmentVariable("PARCELON_SOUNDFONT");
  const QString candidates[] = {named, QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
                                QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
                                QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")};
  for (const QString& path : candidates)
    if (!path.isEmpty() && QFileInfo(path).isFile()) return path;
  return {};
}

SoundResult OpenMidiSound(const QByteArray& midi, const QString& soundFont) {
  if (soundFont.isEmpty())
    return text::Unexpected(QStringLiteral("no General MIDI sound font is installed (Debian: fluid-soundfont-gm)"));
  if (!midi.startsWith("MThd"))  // FluidSynth would take anything and play silence
    return text::Unexpected(QStringLiteral("the sound is not a standard MIDI file"));
  // FluidSynth prints its own complaints; ours on stderr say what matters.
  for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
  auto renderer = std::make_unique<CMidiRenderer>();
  if (text::Expected<void, QString> loaded = renderer->Load(midi, soundFont); !loaded)
    return text::Unexpected(std::move(loaded).error());
  return SoundStream{{kRate, kChannels, SampleType::Int16}, std::move(renderer)};
}

}  // namespace parcelon
