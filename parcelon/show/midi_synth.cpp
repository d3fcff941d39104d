/*
 * Turns the bytes of a MIDI file into stereo samples in two stages. First the tracks are parsed
 * into one list ordered by tick, and a single walk over it turns ticks into seconds while
 * following the tempo changes. The timed events then belong to a sample source: each frame it is
 * asked for applies the events that have come due, sums the sounding voices and moves a sample
 * counter on. Rendering is done on demand, so the position, the voices and the channel settings
 * carry over from one read to the next.
 */
#include "parcelon/show/midi_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace parcelon::show {
namespace {

constexpr int kPercussion = 9;  // channel 10
constexpr size_t kMaxVoices = 48;
constexpr size_t kMaxEvents = 1 << 20;
constexpr double kTailSeconds = 0.5;  // room for the last notes to ring out

struct Event {
  double seconds;
  uint8_t status, a, b;
};

struct Track {
  uint64_t tick;
  uint8_t status, a, b;
  uint32_t tempo;  // set for tempo events (status 0xFF)
  size_t order;
};

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Each byte gives seven bits, and a set top bit means another follows: 0x81 0x48 gives (1 << 7) |
// 72 = 200. Data that ends early or a fourth byte that still asks for more is a failure, on which
// the caller gives up the track.
bool ReadVarLen(const uint8_t*& p, const uint8_t* end, uint32_t& v) {
  v = 0;
  for (int i = 0; i < 4; ++i) {
    if (p >= end) return false;
    const uint8_t c = *p++;
    v = (v << 7) | (c & 0x7F);
    if (!(c & 0x80)) return true;
  }
  return false;
}

// Every channel event and tempo change of every track, by absolute tick.
bool ReadTracks(std::string_view midi, std::vector<Track>& out, uint32_t& division) {
  const auto* data = reinterpret_cast<const uint8_t*>(midi.data());
  const size_t size = midi.size();
  if (size < 14 || std::memcmp(data, "MThd", 4) != 0 || Be32(data + 4) < 6) return false;
  const uint32_t headerLength = Be32(data + 4);
  const int tracks = data[10] << 8 | data[11];
  division = uint32_t(data[12] << 8 | data[13]);
  if (division == 0 || (division & 0x8000)) division = 480;  // time codes: a usual resolution
  size_t at = 8 + size_t(headerLength);
  for (int t = 0; t < tracks && at + 8 <= size; ++t) {
    const uint32_t length = Be32(data + at + 4);
    const bool isTrack = std::memcmp(data + at, "MTrk", 4) == 0;
    const uint8_t* p = data + at + 8;
    // A track that claims more bytes than there are is cut at the end of the data, so the events
    // before that point still count.
    const uint8_t* end = data + std::min<size_t>(size, at + 8 + size_t(length));
    at += 8 + size_t(length);
    if (!isTrack) continue;
    uint64_t tick = 0;
    uint8_t running = 0;
    while (p < end && out.size() < kMaxEvents) {
      uint32_t delta;
      if (!ReadVarLen(p, end, delta) || p >= end) break;
      tick += delta;
      uint8_t status = *p;
      // Running status: a byte below 0x80 here is already the first data byte, so it stays unread
      // and the previous status applies. 90 3C 64 00 40 64 thus starts two notes.
      if (status & 0x80) ++p;
      else if (running) status = running;
      else break;
      if (status == 0xFF) {
        if (p >= end) break;
        const uint8_t type = *p++;
        uint32_t n;
        if (!ReadVarLen(p, end, n) || n > size_t(end - p)) break;
        if (type == 0x51 && n == 3)
          out.push_back({tick, 0xFF, 0, 0, uint32_t(p[0] << 16 | p[1] << 8 | p[2]), out.size()});
        p += n;
        if (type == 0x2F) break;
        continue;
      }
      if (status == 0xF0 || status == 0xF7) {
        uint32_t n;
        if (!ReadVarLen(p, end, n) || n > size_t(end - p)) break;
        p += n;
        continue;
      }
      running = status;
      const int kind = status & 0xF0;
      const int bytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
      if (end - p < bytes) break;
      const uint8_t a = p[0], b = bytes == 2 ? p[1] : 0;
      p += bytes;
      out.push_back({tick, status, a, b, 0, out.size()});
    }
  }
  // The tracks were appended one after another, so this merges them. It must be stable: at equal
  // ticks a program change has to stay ahead of the note that follows it in the file.
  std::stable_sort(out.begin(), out.end(), [](const Track& x, const Track& y) { return x.tick < y.tick; });
  return true;
}

enum class Shape { Plucked, Held, Percussive };

// One sounding note. The phase is in cycles from 0 to 1, the step in cycles per sample, and the
// age in seconds; releasedAt holds the age at release and is negative while the key is down.
struct Voice {
  int channel = -1, note = 0;
  double phase = 0, step = 0, level = 0, age = 0, releasedAt = -1;
  Shape shape = Shape::Plucked;
  int program = 0;
  uint32_t noise = 0x12345u;
  bool drum = false;
};

Shape ShapeOf(int program) {
  const int family = program / 8;  // General MIDI families of eight
  switch (family) {
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: return Shape::Held;  // organ, strings, brass, winds, pads
    default: return Shape::Plucked;
  }
}

class CMidiSynth : public ISampleSource {
 public:
  explicit CMidiSynth(std::vector<Event> events) : m_events(std::move(events)) {
    m_end = (m_events.empty() ? 0 : m_events.back().seconds) + kTailSeconds;
    m_programs.fill(0);
    m_volume.fill(100);
  }
  PcmFormat Format() const override { return {kSynthRate, 2, SampleType::Int16}; }

  size_t Read(uint8_t* data, size_t size) override {
    const size_t frames = size / 4;
    auto* out = reinterpret_cast<int16_t*>(data);
    size_t done = 0;
    for (; done < frames; ++done) {
      // Time comes from the whole sample count, not from a running sum, so rounding errors do not
      // pile up over a long tune.
      const double now = double(m_sample) / kSynthRate;
      if (now >= m_end) break;
      while (m_next < m_events.size() && m_events[m_next].seconds <= now) Apply(m_events[m_next++]);
      double mix = 0;
      for (Voice& v : m_voices) mix += Render(v);
      // Render sets the level to 0 once the envelope has died away, and this then removes the
      // voice. A note started at volume 0 also goes, after 10 ms.
      std::erase_if(m_voices, [](const Voice& v) { return v.level < 1e-4 && v.age > 0.01; });
      // A soft limit: chords get louder without clipping.
      const auto s = int16_t(std::clamp(std::tanh(mix) * 30000.0, -32767.0, 32767.0));
      out[done * 2] = out[done * 2 + 1] = s;
      ++m_sample;
    }
    return done * 4;
  }

 private:
  void Apply(const Event& e) {
    const int channel = e.status & 0x0F, kind = e.status & 0xF0;
    if (kind == 0x90 && e.b > 0) {
      // Voices are appended as they start, so the first is the oldest; it gives way even if it
      // still sounds.
      if (m_voices.size() >= kMaxVoices) m_voices.erase(m_voices.begin());
      Voice v;
      v.channel = channel, v.note = e.a, v.drum = channel == kPercussion;
      v.program = m_programs[size_t(channel)];
      v.shape = v.drum ? Shape::Percussive : ShapeOf(v.program);
      v.step = 440.0 * std::pow(2.0, (e.a - 69) / 12.0) / kSynthRate;
      // The channel volume is taken when the note starts, so a later change does not touch
      // sounding voices. Velocity 64 at volume 100 gives about 0.504 × 0.787 × 0.5 = 0.2.
      v.level = (e.b / 127.0) * (m_volume[size_t(channel)] / 127.0) * 0.5;
      v.noise ^= uint32_t(e.a) * 2654435761u;
      m_voices.push_back(v);
    } else if (kind == 0x80 || kind == 0x90) {
      // A note-on with velocity 0 also ends up here as a release. The test on releasedAt keeps the
      // first release time, so a repeated note-off cannot restart the fade.
      for (Voice& v : m_voices)
        if (v.channel == channel && v.note == e.a && v.releasedAt < 0) v.releasedAt = v.age;
    } else if (kind == 0xC0) {
      m_programs[size_t(channel)] = e.a;
    } else if (kind == 0xB0 && e.a == 7) {
      m_volume[size_t(channel)] = e.b;
    } else if (kind == 0xB0 && (e.a == 120 || e.a == 123)) {
      for (Voice& v : m_voices)
        if (v.channel == channel && v.releasedAt < 0) v.releasedAt = v.age;
    }
  }

  double Render(Voice& v) {
    const double t = v.age;
    v.age += 1.0 / kSynthRate;
    double envelope;
    const double attack = std::min(1.0, t / 0.005);
    if (v.shape == Shape::Percussive) envelope = std::exp(-t * (v.note < 40 ? 12 : 25));
    else if (v.shape == Shape::Plucked) envelope = attack * std::exp(-t * 2.2);
    else envelope = attack * (0.7 + 0.3 * std::exp(-t * 8));
    // The fade falls to about a third in 56 ms. A held voice otherwise settles at 0.7 and never
    // dies away by itself, so it needs this to end before the tune does.
    if (v.releasedAt >= 0) envelope *= std::exp(-(t - v.releasedAt) * 18);
    double sample;
    if (v.drum) {
      v.noise = v.noise * 1664525u + 1013904223u;  // a thump for the low drums, noise above
      const double noise = double(int32_t(v.noise)) / 2147483648.0;
      // The factor drops from 1.5 to 1 over the first 62.5 ms, so the thump starts at 90 Hz and
      // settles at 60 Hz.
      sample = v.note < 40 ? std::sin(2 * std::numbers::pi * 60 * t * (1.5 - std::min(t * 8, 0.5))) : noise * 0.6;
    } else {
      v.phase += v.step;
      if (v.phase >= 1) v.phase -= 1;
      const double x = 2 * std::numbers::pi * v.phase;
      sample = v.shape == Shape::Held
                   ? std::sin(x) + 0.5 * std::sin(2 * x) + 0.25 * std::sin(3 * x)
                   : std::sin(x) + 0.35 * std::sin(2 * x) * std::exp(-t * 4) + 0.15 * std::sin(3 * x);
      sample *= 0.6;
    }
    const double out = sample * envelope * v.level;
    v.level = envelope < 1e-4 && t > 0.01 ? 0 : v.level;
    return out;
  }

  std::vector<Event> m_events;
  size_t m_next = 0;
  uint64_t m_sample = 0;
  double m_end = 0;
  std::vector<Voice> m_voices;
  std::array<int, 16> m_programs, m_volume;
};

}  // namespace

SoundResult OpenMidiSynth(std::string_view midi) {
  std::vector<Track> raw;
  uint32_t division = 480;
  if (!ReadTracks(midi, raw, division)) return text::Unexpected(std::string("the sound is not a standard MIDI file"));
  // Ticks to seconds through the tempo map (microseconds a quarter note, 120 a minute first).
  std::vector<Event> events;
  double seconds = 0;
  uint64_t lastTick = 0;
  uint32_t tempo = 500000;
  bool anyNote = false;
  for (const Track& t : raw) {
    // The stretch since the last event is charged at the tempo in force before this one, so this
    // must come before the tempo is updated. With 480 ticks a quarter note, 480 ticks at 500000
    // add 0.5 s.
    seconds += double(t.tick - lastTick) * tempo / 1e6 / division;
    lastTick = t.tick;
    if (t.status == 0xFF) {
      // A tempo of 0 is ignored, as it would put all events up to the next tempo change at the
      // same moment.
      if (t.tempo > 0) tempo = t.tempo;
      continue;
    }
    anyNote = anyNote || ((t.status & 0xF0) == 0x90 && t.b > 0);
    events.push_back({seconds, t.status, t.a, t.b});
  }
  if (!anyNote) return text::Unexpected(std::string("the MIDI file has no notes"));
  return std::make_unique<CMidiSynth>(std::move(events));
}

}  // namespace parcelon::show
