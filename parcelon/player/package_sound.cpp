/*
 * Picks the decoder for the package's sound; a WAVE is left in the file, a MIDI is read into
 * memory.
 */
#include "parcelon/player/sound_source.h"

namespace parcelon {

SoundResult OpenPackageSound(const QString& path, const PackageLayout& layout) {
  if (!layout.sound.Present()) return text::Unexpected(QStringLiteral("the package has no sound"));
  if (layout.trailer.soundKind == kKindWave) return OpenWaveSound(path, layout.sound);
  // Checked before ReadBlock, so an oversized entry is refused without being loaded.
  if (layout.sound.size > kMaxMidiBytes) return text::Unexpected(QStringLiteral("the MIDI file is too large"));
  const QByteArray midi = ReadBlock(path, layout.sound);
  if (midi.isEmpty()) return text::Unexpected(QStringLiteral("the sound cannot be read"));
  return OpenMidiSound(midi, FindSoundFont());
}

}  // namespace parcelon
