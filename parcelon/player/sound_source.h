#pragma once
// The package's sound as PCM samples for an audio output: a WAVE file is streamed straight
// from the package (its sample data never read whole); a MIDI file is rendered by
// FluidSynth with a General MIDI sound font of the system.
#include "libs/text/expected.h"
#include "parcelon/player/package_reader.h"

#include <QFile>
#include <QIODevice>
#include <QString>
#include <memory>

namespace parcelon {

enum class SampleType { UInt8, Int16, Int32, Float };

struct PcmFormat {
  int sampleRate = 0;
  int channels = 0;
  SampleType type = SampleType::Int16;
  bool operator==(const PcmFormat&) const = default;
};

// PCM samples ready to be played: the format and a device that reads them from the start.
struct SoundStream {
  PcmFormat format;
  std::unique_ptr<QIODevice> samples;
};

// A read-only window [offset, offset + size) of a file, as a sequential device.
class CFileRange : public QIODevice {
 public:
  CFileRange(const QString& path, uint64_t offset, uint64_t size);
  bool open(OpenMode mode) override;
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 maxSize) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  QFile m_file;
  uint64_t m_offset, m_size, m_pos = 0;
};

// A sound ready to be played, or why it cannot be (English, no full stop).
using SoundResult = text::Expected<SoundStream, QString>;

// The WAVE file in `place` of the package: its "fmt " chunk (PCM of 8, 16 or 32 bits, or
// 32-bit float, also in the extensible form) and a stream over its "data" chunk, or why the
// file is not one we can play.
SoundResult OpenWaveSound(const QString& packagePath, const BlockPlace& place);

// Sound fonts tried in order: the one named by PARCELON_SOUNDFONT, then Debian's default
// General MIDI font and the fonts of fluid-soundfont-gm and timgm6mb-soundfont.
QString FindSoundFont();

// The MIDI file `midi` rendered as 16-bit stereo at 44.1 kHz, or why not: there is no sound
// font or FluidSynth refuses the file.
SoundResult OpenMidiSound(const QByteArray& midi, const QString& soundFont);

// Either of the two for the package's sound entry.
SoundResult OpenPackageSound(const QString& packagePath, const PackageLayout& layout);

}  // namespace parcelon
