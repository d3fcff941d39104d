/*
 * Plays a WAVE sound from memory or a MIDI sound from a temporary copy, whichever the trailer's
 * sound kind selects. Start fills m_wave, m_midiPath and m_midiOpen as it goes, and Stop undoes
 * just the steps these record, so Stop also fits a Start that failed halfway and a second call
 * does nothing. Failing to read or copy the sound is returned as an error, while failing to play
 * it is only traced.
 */
#include "parcelon/winplayer/sound.h"

#include "parcelon/winplayer/text_out.h"

#include <windows.h>  // before the other Win32 headers, which need its types

#include <mmsystem.h>

namespace parcelon::win {
namespace {

constexpr wchar_t kAlias[] = L"parcelon_midi";

// A new, empty file in the user's temporary folder for the MIDI copy.
std::wstring TemporaryMidiPath() {
  // With 0 as its number, GetTempFileNameW picks an unused name and creates the file, which
  // reserves the name.
  wchar_t folder[MAX_PATH + 1] = {}, path[MAX_PATH + 1] = {};
  if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"pcl", 0, path)) return {};
  return path;
}

bool WriteWhole(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  // A short write, as on a full disk, counts as a failure too.
  const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
  CloseHandle(file);
  return ok;
}

}  // namespace

text::Expected<void, std::string> CSound::Start(const PackageBytes& bytes, const PackageLayout& layout) {
  const BlockPlace& place = layout.sound;
  if (!place.Present()) return {};
  if (layout.trailer.soundKind == kKindWave) {
    if (place.size > kMaxWaveBytes) return text::Unexpected(std::string("the WAVE sound is too large to be played"));
    // Kept in a member because SND_ASYNC returns at once and PlaySound goes on reading these
    // bytes.
    m_wave = ReadBlock(bytes, place);
    if (m_wave.empty()) return text::Unexpected(std::string("the sound cannot be read from the package"));
    // No device, or a format the system cannot play: the show goes on silently.
    if (!PlaySoundW(reinterpret_cast<LPCWSTR>(m_wave.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT))
      Trace("sound not played");
    return {};
  }
  if (place.size > kMaxMidiBytes) return text::Unexpected(std::string("the MIDI sound is too large to be played"));
  const std::string midi = ReadBlock(bytes, place);
  m_midiPath = TemporaryMidiPath();
  if (midi.empty() || m_midiPath.empty() || !WriteWhole(m_midiPath, midi))
    return text::Unexpected(std::string("the MIDI sound cannot be copied to a temporary file"));
  // The quotes keep a path with spaces as one argument.
  const std::wstring open = L"open \"" + m_midiPath + L"\" type sequencer alias " + kAlias;
  m_midiOpen = mciSendStringW(open.c_str(), nullptr, 0, nullptr) == 0;
  if (!m_midiOpen || mciSendStringW((std::wstring(L"play ") + kAlias).c_str(), nullptr, 0, nullptr) != 0)
    Trace("sound not played");
  return {};
}

void CSound::Stop() {
  if (!m_wave.empty()) {
    PlaySoundW(nullptr, nullptr, 0);  // stops it before its bytes go
    m_wave.clear();
  }
  // The device is closed before the file is deleted, since the sequencer may still hold it open.
  if (m_midiOpen) {
    mciSendStringW((std::wstring(L"close ") + kAlias).c_str(), nullptr, 0, nullptr);
    m_midiOpen = false;
  }
  if (!m_midiPath.empty()) {
    DeleteFileW(m_midiPath.c_str());
    m_midiPath.clear();
  }
}

}  // namespace parcelon::win
