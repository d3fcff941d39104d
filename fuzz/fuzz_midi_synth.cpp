// libFuzzer entry for the player's own MIDI synthesiser (a package's sound when FluidSynth is
// missing): any bytes are read as a MIDI file and the first second rendered. Never a crash or
// a read outside the bytes; what it renders is whole stereo frames.
#include "parcelon/show/midi_synth.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parcelon::show::SoundResult opened =
      parcelon::show::OpenMidiSynth(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!opened) {
    if (opened.error().empty()) std::abort();
    return 0;
  }
  const std::unique_ptr<parcelon::show::ISampleSource> sound = std::move(*opened);
  std::vector<uint8_t> buffer(4096);
  size_t total = 0;
  for (size_t n; total < 44100 * 4 && (n = sound->Read(buffer.data(), buffer.size())) > 0; total += n)
    if (n % 4 != 0) std::abort();
  return 0;
}
