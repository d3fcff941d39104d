#pragma once
// The package's sound with what every Windows has: a WAVE file played from memory by
// PlaySound, a MIDI file by the MCI sequencer (the system's synthesiser) from a temporary
// copy. A machine without a sound device plays nothing and that is not an error.
#include "parcelon/format/package_reader.h"

#include <string>

namespace parcelon::win {

// Largest WAVE file held in memory to be played.
constexpr uint32_t kMaxWaveBytes = 256u << 20;

class CSound {
 public:
  ~CSound() { Stop(); }
  // Starts the sound of the package; the reason when its file cannot be played.
  text::Expected<void, std::string> Start(const PackageBytes& bytes, const PackageLayout& layout);
  void Stop();

 private:
  std::string m_wave;       // the WAVE file PlaySound reads while it plays
  std::wstring m_midiPath;  // the temporary MIDI file, removed when stopped
  bool m_midiOpen = false;
};

}  // namespace parcelon::win
