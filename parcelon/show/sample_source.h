#pragma once
// Sound as PCM samples, pulled by an audio output as it needs them: a WAVE file streamed
// from the package, a MIDI file rendered as it plays.
#include "libs/text/expected.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace parcelon::show {

enum class SampleType { UInt8, Int16, Int32, Float };

struct PcmFormat {
  int sampleRate = 0;
  int channels = 0;
  SampleType type = SampleType::Int16;
  bool operator==(const PcmFormat&) const = default;
  int BytesPerFrame() const { return channels * (type == SampleType::UInt8 ? 1 : type == SampleType::Int16 ? 2 : 4); }
};

class ISampleSource {
 public:
  virtual ~ISampleSource() = default;
  virtual PcmFormat Format() const = 0;
  // Up to `size` bytes of whole frames; 0 at the end of the sound.
  virtual size_t Read(uint8_t* data, size_t size) = 0;
};

// A sound ready to be pulled, or why it cannot be played (English, no full stop).
using SoundResult = text::Expected<std::unique_ptr<ISampleSource>, std::string>;

// A WAVE file inside a larger file: `offset` and `size` of its bytes in the file at `path`.
// Its "fmt " chunk (PCM of 8, 16 or 32 bits, or 32-bit float, also in the extensible form; or
// IMA ADPCM, played as 16-bit PCM) and a stream over its "data" chunk, or why it is not one
// we can play.
SoundResult OpenWave(const std::string& path, uint64_t offset, uint64_t size);

// One IMA ADPCM block of `channels` interleaved channels as 16-bit samples, interleaved.
std::vector<int16_t> DecodeImaBlock(const uint8_t* block, size_t size, int channels);

}  // namespace parcelon::show
