/*
 * Turns a MIDI file held in memory into 16-bit stereo samples. OpenMidi tries FluidSynth with the
 * font that FindSoundFont gives and, on any error, drops the reason and uses show::OpenMidiSynth.
 * OpenFluidSynth checks the library, the font and the file's first bytes before it builds a
 * CFluidSource, and hands that out only when its Load has succeeded, since Read needs the player
 * and synthesiser that Load makes. The table of library functions is filled once and shared by the
 * sources.
 */
#include "parcelon/linux_player/midi_output.h"

#include "parcelon/linux_player/library_loader.h"
#include "parcelon/show/midi_synth.h"

#include <fluidsynth.h>  // types and constants only: the functions come from dlsym
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

namespace parcelon::linuxplayer {
namespace {

constexpr int kRate = 44100;

struct Fluid {
  decltype(&new_fluid_settings) newSettings = nullptr;
  decltype(&delete_fluid_settings) deleteSettings = nullptr;
  decltype(&fluid_settings_setnum) setNum = nullptr;
  decltype(&fluid_settings_setint) setInt = nullptr;
  decltype(&new_fluid_synth) newSynth = nullptr;
  decltype(&delete_fluid_synth) deleteSynth = nullptr;
  decltype(&fluid_synth_sfload) sfload = nullptr;
  decltype(&fluid_synth_write_s16) writeS16 = nullptr;
  decltype(&new_fluid_player) newPlayer = nullptr;
  decltype(&delete_fluid_player) deletePlayer = nullptr;
  decltype(&fluid_player_add_mem) addMem = nullptr;
  decltype(&fluid_player_play) play = nullptr;
  decltype(&fluid_player_stop) stop = nullptr;
  decltype(&fluid_player_get_status) status = nullptr;
  decltype(&fluid_set_log_function) setLog = nullptr;
};

const Fluid* LoadFluid() {
  static Fluid f;
  // Runs once for the whole program; a machine without the library gets the same null on later
  // calls with no new search.
  static const bool loaded = [] {
    CLibrary lib({"libfluidsynth.so.3", "libfluidsynth.so.2"});
    if (!lib) return false;
    const bool ok = lib.Get("new_fluid_settings", f.newSettings) &&
                    lib.Get("delete_fluid_settings", f.deleteSettings) && lib.Get("fluid_settings_setnum", f.setNum) &&
                    lib.Get("fluid_settings_setint", f.setInt) && lib.Get("new_fluid_synth", f.newSynth) &&
                    lib.Get("delete_fluid_synth", f.deleteSynth) && lib.Get("fluid_synth_sfload", f.sfload) &&
                    lib.Get("fluid_synth_write_s16", f.writeS16) && lib.Get("new_fluid_player", f.newPlayer) &&
                    lib.Get("delete_fluid_player", f.deletePlayer) && lib.Get("fluid_player_add_mem", f.addMem) &&
                    lib.Get("fluid_player_play", f.play) && lib.Get("fluid_player_stop", f.stop) &&
                    lib.Get("fluid_player_get_status", f.status) && lib.Get("fluid_set_log_function", f.setLog);
    // The table outlives lib, so the library must stay loaded. If one function is missing, lib
    // unloads it and the whole table counts as unavailable.
    if (ok) lib.Keep();
    return ok;
  }();
  return loaded ? &f : nullptr;
}

// FluidSynth's synthesiser and file player, rendering on demand: whatever reads this source
// pulls the next samples, so no audio driver of FluidSynth's own is opened.
class CFluidSource : public show::ISampleSource {
 public:
  // Only a reference is kept, so the table must outlive the source; the static one in LoadFluid
  // does.
  explicit CFluidSource(const Fluid& f) : m_f(f) {}
  ~CFluidSource() override {
    // Taken down in the reverse order of making, because the player uses the synthesiser and the
    // synthesiser uses the settings. After a Load that failed part way, the later pointers are
    // still null.
    if (m_player) m_f.stop(m_player), m_f.deletePlayer(m_player);
    if (m_synth) m_f.deleteSynth(m_synth);
    if (m_settings) m_f.deleteSettings(m_settings);
  }
  // Done, or why FluidSynth cannot play the file.
  text::Expected<void, std::string> Load(const std::string& midi, const std::string& font) {
    const auto fail = [](const char* text) { return text::Unexpected(std::string(text)); };
    // FluidSynth prints its own complaints; ours on stderr say what matters.
    for (int level = FLUID_PANIC; level < LAST_LOG_LEVEL; ++level) m_f.setLog(level, nullptr, nullptr);
    // This and the failures below return without cleaning up; the destructor frees whatever was
    // made so far.
    if (!(m_settings = m_f.newSettings())) return fail("FluidSynth cannot start");
    // Must be the rate that Format reports, or the tune would play at the wrong speed and pitch.
    m_f.setNum(m_settings, "synth.sample-rate", kRate);
    // Samples of the (large) sound font are loaded when an instrument first needs them.
    m_f.setInt(m_settings, "synth.dynamic-sample-loading", 1);
    if (!(m_synth = m_f.newSynth(m_settings))) return fail("FluidSynth cannot start");
    if (m_f.sfload(m_synth, font.c_str(), 1) == FLUID_FAILED) return fail("the sound font cannot be loaded");
    // The player advances only as the synthesiser renders, so play below makes no sound by itself;
    // the calls to Read move the tune on.
    m_player = m_f.newPlayer(m_synth);
    // FluidSynth copies the bytes, so midi need not outlive this call.
    if (!m_player || m_f.addMem(m_player, midi.data(), midi.size()) != FLUID_OK || m_f.play(m_player) != FLUID_OK)
      return fail("FluidSynth does not accept the MIDI file");
    return {};
  }
  show::PcmFormat Format() const override { return {kRate, 2, show::SampleType::Int16}; }
  size_t Read(uint8_t* data, size_t size) override {
    // A frame is 4 bytes, two channels of 16 bits: 8192 bytes ask for 2048 frames. The cap of
    // 16384 frames keeps the count well inside int, and a larger buffer is filled only in part.
    const int frames = int(std::min<size_t>(size / 4, 1 << 14));
    if (frames <= 0 || m_f.status(m_player) != FLUID_PLAYER_PLAYING) return 0;  // the tune has ended
    // Both channels go into the same buffer: left starts at sample 0 and right at sample 1, each
    // stepping by 2, which gives L R L R.
    if (m_f.writeS16(m_synth, frames, data, 0, 2, data, 1, 2) != FLUID_OK) return 0;
    return size_t(frames) * 4;
  }

 private:
  const Fluid& m_f;
  fluid_settings_t* m_settings = nullptr;
  fluid_synth_t* m_synth = nullptr;
  fluid_player_t* m_player = nullptr;
};

bool IsFile(const std::string& path) {
  struct stat st;
  // stat follows symbolic links, so a link to a font file counts as a file.
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::string FindSoundFont() {
  const char* named = std::getenv("PARCELON_SOUNDFONT");
  // An unset variable becomes an empty string, which IsFile turns down, so the search moves on to
  // the fixed paths. A variable that names no regular file is passed over the same way.
  const std::string candidates[] = {named ? named : "",
                                    "/usr/share/sounds/sf2/default-GM.sf2",     // Debian, Ubuntu
                                    "/usr/share/sounds/sf2/FluidR3_GM.sf2",     // Debian, Ubuntu
                                    "/usr/share/sounds/sf2/TimGM6mb.sf2",       // Debian, Ubuntu
                                    "/usr/share/soundfonts/default.sf2",        // Fedora, Arch
                                    "/usr/share/soundfonts/FluidR3_GM.sf2",     // Fedora, Arch
                                    "/usr/share/soundfonts/FluidR3_GM2-2.sf2",  // Fedora
                                    "/usr/share/sounds/sf2/FluidR3_GM2-2.sf2"};
  for (const std::string& path : candidates)
    if (IsFile(path)) return path;
  return {};
}

show::SoundResult OpenFluidSynth(const std::string& midi, const std::string& font) {
  const Fluid* f = LoadFluid();
  if (!f) return text::Unexpected(std::string("FluidSynth (libfluidsynth.so.3 or .so.2) is not installed"));
  if (font.empty()) return text::Unexpected(std::string("no General MIDI sound font is installed"));
  if (midi.rfind("MThd", 0) != 0)  // FluidSynth would take anything and play silence
    return text::Unexpected(std::string("the sound is not a standard MIDI file"));
  auto source = std::make_unique<CFluidSource>(*f);
  if (text::Expected<void, std::string> loaded = source->Load(midi, font); !loaded)
    return text::Unexpected(std::move(loaded).error());
  return source;
}

show::SoundResult OpenMidi(const std::string& midi) {
  if (show::SoundResult fluid = OpenFluidSynth(midi, FindSoundFont())) return fluid;
  return show::OpenMidiSynth(midi);  // our own, whatever the machine lacks
}

}  // namespace parcelon::linuxplayer
