#pragma once
// A MIDI file as samples: through FluidSynth when the machine has it (libfluidsynth.so.3 or
// .so.2, loaded at run time) and a General MIDI sound font at one of the usual places, else
// through our own small synthesiser.
#include "parcelon/show/sample_source.h"

#include <memory>
#include <string>

namespace parcelon::linuxplayer {

// Sound fonts tried in order: the one named by PARCELON_SOUNDFONT, then the General MIDI
// fonts where Debian, Ubuntu, Fedora and Arch install them. Empty when there is none.
std::string FindSoundFont();

show::SoundResult OpenMidi(const std::string& midi);

// FluidSynth alone (the reason when it, or the font, is missing or refuses the file).
show::SoundResult OpenFluidSynth(const std::string& midi, const std::string& soundFont);

}  // namespace parcelon::linuxplayer
