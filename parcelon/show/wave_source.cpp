#include "parcelon/show/sample_source.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace parcelon::show {
namespace {

constexpr uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxRate = 384000, kMaxChannels = 8;

uint32_t U32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

std::unique_ptr<ISampleSource> Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return nullptr;
}

// Whole reads at a position of the file, retried when interrupted.
bool ReadAt(int fd, uint64_t at, void* data, size_t size) {
  auto* p = static_cast<uint8_t*>(data);
  while (size > 0) {
    const ssize_t got = pread(fd, p, size, off_t(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got, at += uint64_t(got), size -= size_t(got);
  }
  return true;
}

class CWaveSource : public ISampleSource {
 public:
  CWaveSource(int fd, PcmFormat format, uint64_t at, uint64_t size) : m_fd(fd), m_format(format), m_at(at), m_left(size) {
    m_left -= m_left % uint64_t(format.BytesPerFrame());
  }
  ~CWaveSource() override { close(m_fd); }
  PcmFormat Format() const override { return m_format; }
  size_t Read(uint8_t* data, size_t size) override {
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
    return done - done % size_t(m_format.BytesPerFrame());
  }

 private:
  int m_fd;
  PcmFormat m_format;
  uint64_t m_at, m_left;
};

// The "fmt " chunk body → format; false with a reason for encodings we do not play.
bool ParseFormat(const std::vector<uint8_t>& body, PcmFormat& format, std::string* why) {
  const auto fail = [why](const char* text) {
    if (why) *why = text;
    return false;
  };
  if (body.size() < 16) return fail("the WAVE format chunk is too short");
  uint16_t tag = U16(body.data());
  const uint32_t channels = U16(body.data() + 2), rate = U32(body.data() + 4);
  const uint16_t bits = U16(body.data() + 14);
  if (tag == kFormatExtensible && body.size() >= 26) tag = U16(body.data() + 24);  // the sub-format's first word
  if (channels == 0 || channels > kMaxChannels || rate == 0 || rate > kMaxRate)
    return fail("the WAVE file has no usable channel count or sample rate");
  format.channels = int(channels);
  format.sampleRate = int(rate);
  if (tag == kFormatPcm && bits == 8) format.type = SampleType::UInt8;
  else if (tag == kFormatPcm && bits == 16) format.type = SampleType::Int16;
  else if (tag == kFormatPcm && bits == 32) format.type = SampleType::Int32;
  else if (tag == kFormatFloat && bits == 32) format.type = SampleType::Float;
  else return fail("the WAVE file is not 8-, 16- or 32-bit PCM or 32-bit float (compressed sound is not played)");
  return true;
}

}  // namespace

std::unique_ptr<ISampleSource> OpenWave(const std::string& path, uint64_t offset, uint64_t size, std::string* why) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(why, "the sound cannot be read");
  struct Closer {
    int fd;
    bool keep = false;
    ~Closer() {
      if (!keep) close(fd);
    }
  } closer{fd};
  uint8_t head[12];
  if (size < 12 || !ReadAt(fd, offset, head, 12) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0)
    return Fail(why, "the sound is not a RIFF WAVE file");
  PcmFormat format;
  bool haveFormat = false;
  uint64_t at = 12;
  // Chunks until "data"; each is bounded by the sound's place in the package.
  while (at + 8 <= size) {
    uint8_t header[8];
    if (!ReadAt(fd, offset + at, header, 8)) break;
    const uint64_t length = U32(header + 4), body = at + 8, room = size - body;
    if (std::memcmp(header, "fmt ", 4) == 0) {
      if (length > room || length > 256) return Fail(why, "the WAVE format chunk is damaged");
      std::vector<uint8_t> bytes(length);
      if (!ReadAt(fd, offset + body, bytes.data(), bytes.size())) return Fail(why, "the sound cannot be read");
      if (!ParseFormat(bytes, format, why)) return nullptr;
      haveFormat = true;
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!haveFormat) return Fail(why, "the WAVE file has its samples before its format");
      closer.keep = true;
      // A data chunk longer than what is there (a file cut short) plays what there is.
      return std::make_unique<CWaveSource>(fd, format, offset + body, std::min(length, room));
    }
    at = body + length + (length & 1);  // chunks are padded to even sizes
  }
  return Fail(why, "the WAVE file has no samples");
}

}  // namespace parcelon::show
