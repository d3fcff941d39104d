/*
 * Opens a WAVE sound lying at an offset inside a larger file and hands back a source that reads
 * its samples on demand. OpenWave walks the chunks, has ParseFormat check the encoding, and stops
 * at the sample data. PCM and float bytes come straight from CWaveSource; for IMA ADPCM a
 * CImaSource wraps one and decodes its blocks through DecodeImaBlock. The file descriptor belongs
 * to OpenWave until a CWaveSource takes it over and closes it in its destructor.
 */
#include "parcelon/show/sample_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace parcelon::show {
namespace {

constexpr uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatImaAdpcm = 0x11, kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxRate = 384000, kMaxChannels = 8;

uint32_t U32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

text::Unexpected<std::string> Fail(const char* text) { return text::Unexpected(std::string(text)); }

// Whole reads at a position of the file, retried when interrupted.
bool ReadAt(int fd, uint64_t at, void* data, size_t size) {
  auto* p = static_cast<uint8_t*>(data);
  while (size > 0) {
    const ssize_t got = pread(fd, p, size, off_t(at));
    if (got < 0 && errno == EINTR) continue;
    // End of file counts as failure too, since callers need all the bytes asked for.
    if (got <= 0) return false;
    p += got, at += uint64_t(got), size -= size_t(got);
  }
  return true;
}

// Raw bytes of the sample data, given out in whole frames. It owns the descriptor and keeps its
// own position, as pread does not use the file's.
class CWaveSource : public ISampleSource {
 public:
  CWaveSource(int fd, PcmFormat format, uint64_t at, uint64_t size)
      : m_fd(fd), m_format(format), m_at(at), m_left(size) {
    // Drops a partial frame at the end: with 4-byte frames, 1003 bytes become 1000.
    m_left -= m_left % uint64_t(format.BytesPerFrame());
  }
  ~CWaveSource() override { close(m_fd); }
  PcmFormat Format() const override { return m_format; }
  size_t Read(uint8_t* data, size_t size) override {
    // Rounded down to whole frames and capped by what is left, so a buffer smaller than one frame
    // gets 0, just as the end of the sound does.
    size = size_t(std::min<uint64_t>(size - size % size_t(m_format.BytesPerFrame()), m_left));
    size_t done = 0;
    while (done < size) {
      const ssize_t got = pread(m_fd, data + done, size - done, off_t(m_at));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {  // the file shrank: the sound just ends
        m_left = 0;
        break;
      }
      done += size_t(got), m_at += uint64_t(got), m_left -= uint64_t(got);
    }
    // A file that ends in mid-frame must not hand out half a frame.
    return done - done % size_t(m_format.BytesPerFrame());
  }

 private:
  int m_fd;
  PcmFormat m_format;
  uint64_t m_at, m_left;
};

// IMA ADPCM (4 bits a sample, in blocks that each start from a stored sample and step index).
constexpr int kImaSteps[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,   21,    23,
                               25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,   73,    80,
                               88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,  253,   279,
                               307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,  876,   963,
                               1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749, 3024,  3327,
                               3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493, 10442, 11487,
                               12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int kImaIndexStep[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

// One channel's decoder state. Each nibble is a change relative to the sample before, so nibbles
// must be fed in order and channels must not share a state.
struct ImaChannel {
  int sample = 0, index = 0;
  int16_t Next(int nibble) {
    const int step = kImaSteps[index];
    // The low three bits add fractions of the step and bit 3 is the sign. From sample 0 and index
    // 0 the step is 7, so nibble 7 adds 0 + 1 + 3 + 7 = 11 and moves the index to 8, where the
    // step is 16.
    int diff = step >> 3;
    if (nibble & 1) diff += step >> 2;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 4) diff += step;
    sample = std::clamp(nibble & 8 ? sample - diff : sample + diff, -32768, 32767);
    // Kept within 0..88 so the next table lookup stays in bounds.
    index = std::clamp(index + kImaIndexStep[nibble & 7], 0, 88);
    return int16_t(sample);
  }
};

}  // namespace

// Returns interleaved samples, or nothing when the block is shorter than its header. The header's
// samples are output as the first frame: a 256-byte mono block has 63 groups after its 4-byte
// header and gives 1 + 63 * 8 = 505 samples.
std::vector<int16_t> DecodeImaBlock(const uint8_t* block, size_t size, int channels) {
  std::vector<int16_t> out;
  const size_t header = 4 * size_t(channels);
  if (channels < 1 || size < header) return out;
  std::vector<ImaChannel> state(static_cast<size_t>(channels));
  for (int c = 0; c < channels; ++c) {
    const uint8_t* h = block + 4 * c;
    state[size_t(c)].sample = int16_t(h[0] | (h[1] << 8));
    // The stored index comes from the file and may exceed the table, so it is capped at the last
    // entry.
    state[size_t(c)].index = std::min<int>(h[2], 88);
    out.push_back(int16_t(state[size_t(c)].sample));
  }
  // Then groups of 4 bytes (8 samples) per channel in turn, low nibble first.
  const size_t groups = (size - header) / (4 * size_t(channels));
  std::vector<int16_t> chunk(8 * size_t(channels));
  for (size_t g = 0; g < groups; ++g) {
    for (int c = 0; c < channels; ++c) {
      const uint8_t* data = block + header + (g * size_t(channels) + size_t(c)) * 4;
      // Even i takes the low nibble and odd i the high one, so byte 0x21 gives 1, then 2. Writing
      // at i * channels + c interleaves the channels.
      for (int i = 0; i < 8; ++i)
        chunk[size_t(i * channels + c)] = state[size_t(c)].Next((data[i / 2] >> ((i & 1) * 4)) & 15);
    }
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

namespace {

// IMA ADPCM blocks of the "data" chunk decoded as 16-bit PCM, a block at a time.
class CImaSource : public ISampleSource {
 public:
  // `blocks` must count one byte as a frame; otherwise its reads would be rounded to frames that
  // do not match the block size.
  CImaSource(std::unique_ptr<ISampleSource> blocks, int channels, size_t blockAlign)
      : m_blocks(std::move(blocks)), m_channels(channels), m_block(blockAlign) {}
  PcmFormat Format() const override { return {m_blocks->Format().sampleRate, m_channels, SampleType::Int16}; }
  size_t Read(uint8_t* data, size_t size) override {
    size_t done = 0;
    const size_t frame = 2 * size_t(m_channels);
    while (done + frame <= size) {
      // m_at counts samples in m_pcm and survives between calls, so a block may be spread over
      // several reads. A new block is fetched when the last is used up.
      if (m_at == m_pcm.size()) {
        const size_t got = m_blocks->Read(m_block.data(), m_block.size());
        if (got == 0) break;
        // `got` may be less than a full block at the end of the data; what it holds is still
        // decoded.
        m_pcm = DecodeImaBlock(m_block.data(), got, m_channels);
        m_at = 0;
        // A leftover too short for a block header ends the sound.
        if (m_pcm.empty()) break;
      }
      // Whole frames that are both decoded and fit. With 505 mono samples ready and room for 512,
      // this copies 505 and the loop takes the other 7 from the next block.
      const size_t n = std::min((m_pcm.size() - m_at) / size_t(m_channels), (size - done) / frame) * size_t(m_channels);
      std::memcpy(data + done, m_pcm.data() + m_at, n * 2);
      m_at += n, done += n * 2;
    }
    return done;
  }

 private:
  std::unique_ptr<ISampleSource> m_blocks;
  int m_channels;
  std::vector<uint8_t> m_block;
  std::vector<int16_t> m_pcm;
  size_t m_at = 0;
};

// The "fmt " chunk body → format, or why it is an encoding we do not play. `imaBlock` is
// set to the block size of IMA ADPCM, else 0.
text::Expected<void, std::string> ParseFormat(const std::vector<uint8_t>& body, PcmFormat& format, size_t& imaBlock) {
  // The fields read below reach up to byte 15; the extensible tag has its own length check.
  if (body.size() < 16) return Fail("the WAVE format chunk is too short");
  uint16_t tag = U16(body.data());
  const uint32_t channels = U16(body.data() + 2), rate = U32(body.data() + 4);
  const uint16_t bits = U16(body.data() + 14);
  if (tag == kFormatExtensible && body.size() >= 26) tag = U16(body.data() + 24);  // the sub-format's first word
  // Checked before the casts to int and before frame sizes are worked out, so the sources never
  // divide by a zero frame size.
  if (channels == 0 || channels > kMaxChannels || rate == 0 || rate > kMaxRate)
    return Fail("the WAVE file has no usable channel count or sample rate");
  format.channels = int(channels);
  format.sampleRate = int(rate);
  if (tag == kFormatPcm && bits == 8) format.type = SampleType::UInt8;
  else if (tag == kFormatPcm && bits == 16) format.type = SampleType::Int16;
  else if (tag == kFormatPcm && bits == 32) format.type = SampleType::Int32;
  else if (tag == kFormatFloat && bits == 32) format.type = SampleType::Float;
  else if (tag == kFormatImaAdpcm && bits == 4 && U16(body.data() + 12) >= 4 * channels + 4)
    imaBlock = U16(body.data() + 12);
  else return Fail("the WAVE file is not 8-, 16- or 32-bit PCM, 32-bit float or IMA ADPCM");
  return {};
}

}  // namespace

SoundResult OpenWave(const std::string& path, uint64_t offset, uint64_t size) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail("the sound cannot be read");
  // Closes the file on the error returns below; `keep` turns that off once a source owns it.
  struct Closer {
    int fd;
    bool keep = false;
    ~Closer() {
      if (!keep) close(fd);
    }
  } closer{fd};
  uint8_t head[12];
  if (size < 12 || !ReadAt(fd, offset, head, 12) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return Fail("the sound is not a RIFF WAVE file");
  PcmFormat format;
  size_t imaBlock = 0;
  bool haveFormat = false;
  // Counted from the start of the sound, not of the file; `offset` is added at each read.
  uint64_t at = 12;
  // Chunks until "data"; each is bounded by the sound's place in the package.
  while (at + 8 <= size) {
    uint8_t header[8];
    if (!ReadAt(fd, offset + at, header, 8)) break;
    // The loop condition guarantees body <= size, so the unsigned subtraction cannot wrap.
    const uint64_t length = U32(header + 4), body = at + 8, room = size - body;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      // The limit of 256 also keeps a damaged length from causing a huge allocation.
      if (length > room || length > 256) return Fail("the WAVE format chunk is damaged");
      std::vector<uint8_t> bytes(length);
      if (!ReadAt(fd, offset + body, bytes.data(), bytes.size())) return Fail("the sound cannot be read");
      if (text::Expected<void, std::string> parsed = ParseFormat(bytes, format, imaBlock); !parsed)
        return text::Unexpected(std::move(parsed).error());
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      // Without the format the samples' frame size is unknown, so a file in this order is refused.
      if (!haveFormat) return Fail("the WAVE file has its samples before its format");
      // From here the CWaveSource closes the descriptor; closing it here too would cut off its
      // reads.
      closer.keep = true;
      // A data chunk longer than what is there (a file cut short) plays what there is.
      if (imaBlock == 0) return std::make_unique<CWaveSource>(fd, format, offset + body, std::min(length, room));
      // The blocks are read as bytes (one "frame" a byte), then decoded.
      const int channels = format.channels;
      format.channels = 1, format.type = SampleType::UInt8;
      return std::make_unique<CImaSource>(
          std::make_unique<CWaveSource>(fd, format, offset + body, std::min(length, room)), channels, imaBlock);
    }
    // Also how unknown chunks are skipped. A body at 20 with length 5 puts the next header at 26.
    at = body + length + (length & 1);  // chunks are padded to even sizes
  }
  return Fail("the WAVE file has no samples");
}

}  // namespace parcelon::show
