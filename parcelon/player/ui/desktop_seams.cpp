/*
 * Connects the player to the desktop's audio device and URL handler. Start replaces whatever is
 * playing; the output then owns both the sink and the device it pulls samples from, until Stop or
 * destruction.
 */
#include "parcelon/player/ui/desktop_seams.h"

#include <QAudioSink>
#include <QDesktopServices>
#include <QMediaDevices>

namespace parcelon {
namespace {

QAudioFormat::SampleFormat SampleFormatOf(SampleType type) {
  switch (type) {
    case SampleType::UInt8: return QAudioFormat::UInt8;
    case SampleType::Int16: return QAudioFormat::Int16;
    case SampleType::Int32: return QAudioFormat::Int32;
    case SampleType::Float: return QAudioFormat::Float;
  }
  return QAudioFormat::Unknown;
}

}  // namespace

CQtAudioOutput::CQtAudioOutput() = default;
CQtAudioOutput::~CQtAudioOutput() { Stop(); }

text::Expected<void, QString> CQtAudioOutput::Start(SoundStream sound) {
  Stop();
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  // The sound is dropped here, as the parameter owns it, and the caller sees success.
  if (device.isNull()) return {};  // no audio device: nothing to play on, not an error
  QAudioFormat format;
  format.setSampleRate(sound.format.sampleRate);
  format.setChannelCount(sound.format.channels);
  format.setSampleFormat(SampleFormatOf(sound.format.type));
  if (!device.isFormatSupported(format))
    return text::Unexpected(QStringLiteral("the audio device does not play this sound's format"));
  // Kept in a member because start() takes only a plain pointer, and the sink goes on reading
  // after this function returns.
  m_samples = std::move(sound.samples);
  m_sink = std::make_unique<QAudioSink>(device, format);
  // Pull mode: the sink reads the samples as it needs them, from the package or the synth.
  m_sink->start(m_samples.get());
  if (m_sink->error() != QAudio::NoError) {
    Stop();
    return text::Unexpected(QStringLiteral("the audio device cannot be opened"));
  }
  return {};
}

void CQtAudioOutput::Stop() {
  // The sink goes first: it holds a pointer to m_samples and must not read from a destroyed
  // device. Calling this with nothing playing does nothing.
  if (m_sink) m_sink->stop();
  m_sink.reset();
  m_samples.reset();
}

bool CDesktopUrlOpener::Open(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace parcelon
