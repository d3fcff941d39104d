#pragma once
// A small General MIDI synthesiser of our own, for machines without FluidSynth or a sound
// font: a standard MIDI file (format 0 or 1) read with its tempo changes, each note a voice
// of a few harmonics shaped by an envelope (plucked for pianos and guitars, held for organs,
// strings and winds), the percussion channel as short noise and thumps. It carries a tune;
// it does not imitate instruments.
#include "parcelon/show/sample_source.h"

#include <memory>
#include <string>
#include <string_view>

namespace parcelon::show {

constexpr int kSynthRate = 44100;

// The MIDI file rendered as 16-bit stereo at 44.1 kHz; null with a reason when the bytes are
// not a standard MIDI file with at least one note.
std::unique_ptr<ISampleSource> OpenMidiSynth(std::string_view midi, std::string* why);

}  // namespace parcelon::show
