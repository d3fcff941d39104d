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

// The MIDI file rendered as 16-bit stereo at 44.1 kHz, or why not: the bytes are not a
// standard MIDI file with at least one note.
SoundResult OpenMidiSynth(std::string_view midi);

}  // namespace parcelon::show
