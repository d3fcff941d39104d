#include "parcelon/player/sound_source.h"

namespace parcelon {

std::optional<SoundStream> OpenPackageSound(const QString& path, const PackageLayout& layout, QString* why) {
  if (!layout.sound.Present()) return std::nullopt;
  if (layout.trailer.soundKind == kKindWave) return OpenWaveSound(path, layout.sound, why);
  if (layout.sound.size > kMaxMidiBytes) {
    if (why) *why = QStringLiteral("the MIDI file is too large");
    return std::nullopt;
  }
  const QByteArray midi = ReadBlock(path, layout.sound);
  if (midi.isEmpty()) {
    if (why) *why = QStringLiteral("the sound cannot be read");
    return std::nullopt;
  }
  return OpenMidiSound(midi, FindSoundFont(), why);
}

}  // namespace parcelon
