/*
 * Finds the samples of a WAVE sound inside the package and hands them out as a stream.
 * OpenWaveSound walks the chunks of the sound's block, lets ParseFormat translate the format
 * chunk, and at the data chunk returns the format with a CFileRange over the samples. The samples
 * are not loaded: CFileRange opens the package a second time and reads on demand, ending where the
 * range ends. Failures come back as a text that the caller can report.
 */
#include "parcelon/player/sound_source.h"

#include <cstring>

namespace parcelon {
namespace {

constexpr uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;
constexpr uint32_t kMaxRate = 384000, kMaxChannels = 8;

uint32_t U32(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t U16(const char* p) { return uint16_t(uint8_t(p[0]) | (uint8_t(p[1]) << 8)); }

text::Unexpected<QString> Fail(const char* text) { return text::Unexpected(QString::fromLatin1(text)); }

// The "fmt " chunk body → format, or why it is an encoding we do not play.
text::Expected<void, QString> ParseFormat(const QByteArray& body, PcmFormat& format) {
  // The fields read below end at byte 16. This also catches a chunk whose read was cut short by
  // the end of the file.
  if (body.size() < 16) return Fail("the WAVE format chunk is too short");
  uint16_t tag = U16(body.constData());
  const uint32_t channels = U16(body.constData() + 2), rate = U32(body.constData() + 4);
  const uint16_t bits = U16(body.constData() + 14);
  // The word at 24 needs 26 bytes. A shorter extensible chunk keeps its tag and is refused below
  // as an unplayable encoding.
  if (tag == kFormatExtensible && body.size() >= 26) tag = U16(body.constData() + 24);  // the sub-format's first word
  if (channels == 0 || channels > kMaxChannels || rate == 0 || rate > kMaxRate)
    return Fail("the WAVE file has no usable channel count or sample rate");
  // On a refusal further down the format is left partly filled; the caller drops it with the
  // error.
  format.channels = int(channels);
  format.sampleRate = int(rate);
  if (tag == kFormatPcm && bits == 8) format.type = SampleType::UInt8;
  else if (tag == kFormatPcm && bits == 16) format.type = SampleType::Int16;
  else if (tag == kFormatPcm && bits == 32) format.type = SampleType::Int32;
  else if (tag == kFormatFloat && bits == 32) format.type = SampleType::Float;
  else return Fail("the WAVE file is not 8-, 16- or 32-bit PCM or 32-bit float (compressed sound is not played)");
  return {};
}

}  // namespace

CFileRange::CFileRange(const QString& path, uint64_t offset, uint64_t size)
    : m_file(path), m_offset(offset), m_size(size) {}

bool CFileRange::open(OpenMode mode) {
  // Read-only: a mode that includes writing is refused. The device itself opens last, so it stays
  // closed when the file cannot be opened or positioned.
  if ((mode & WriteOnly) || !m_file.open(QIODevice::ReadOnly) || !m_file.seek(qint64(m_offset))) return false;
  return QIODevice::open(mode);
}

// The base class adds bytes it has already buffered; readData has counted those in m_pos, so they
// are not counted twice.
qint64 CFileRange::bytesAvailable() const { return qint64(m_size - m_pos) + QIODevice::bytesAvailable(); }

qint64 CFileRange::readData(char* data, qint64 maxSize) {
  // Keeps the reader out of the package data behind the sound: with 1000 bytes in the range and
  // 900 read, a request for 4096 gets 100.
  const qint64 want = std::min<qint64>(maxSize, qint64(m_size - m_pos));
  if (want <= 0) return -1;  // end of the range
  const qint64 got = m_file.read(data, want);
  if (got <= 0) return -1;  // the file shrank: the sound just ends
  m_pos += uint64_t(got);
  return got;
}

SoundResult OpenWaveSound(const QString& path, const BlockPlace& place) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || !file.seek(qint64(place.offset))) return Fail("the sound cannot be read");
  const QByteArray head = file.read(12);
  // The RIFF size in bytes 4 to 7 is not used; the block's own size bounds the walk.
  if (head.size() < 12 || std::memcmp(head.constData(), "RIFF", 4) != 0 ||
      std::memcmp(head.constData() + 8, "WAVE", 4) != 0)
    return Fail("the sound is not a RIFF WAVE file");
  PcmFormat format;
  bool haveFormat = false;
  // Counted from the start of the sound's block, not of the file, so each seek adds place.offset.
  uint64_t at = 12;
  // Chunks until "data"; each is bounded by the sound's place in the package.
  while (at + 8 <= place.size) {
    if (!file.seek(qint64(place.offset + at))) break;
    const QByteArray header = file.read(8);
    if (header.size() < 8) break;
    const uint64_t length = U32(header.constData() + 4);
    const uint64_t body = at + 8;
    // Cannot wrap below zero: the loop condition ensures that the 8 header bytes fit in the block.
    const uint64_t room = place.size - body;
    if (std::memcmp(header.constData(), "fmt ", 4) == 0) {
      // The length is checked before the read, so a false one cannot ask for a huge buffer.
      if (length > room || length > 256) return Fail("the WAVE format chunk is damaged");
      if (text::Expected<void, QString> parsed = ParseFormat(file.read(qint64(length)), format); !parsed)
        return text::Unexpected(std::move(parsed).error());
      haveFormat = true;
    } else if (std::memcmp(header.constData(), "data", 4) == 0) {
      // The walk ends at the samples, so a format chunk after them would not be seen.
      if (!haveFormat) return Fail("the WAVE file has its samples before its format");
      // A data chunk longer than what is there (a file cut short) plays what there is.
      auto samples = std::make_unique<CFileRange>(path, place.offset + body, std::min(length, room));
      if (!samples->open(QIODevice::ReadOnly)) return Fail("the sound cannot be read");
      return SoundStream{format, std::move(samples)};
    }
    // A chunk at 12 with length 5 has its body at 20 and the next chunk at 26. The sum is 64-bit,
    // so a huge length ends the loop instead of wrapping back.
    at = body + length + (length & 1);  // chunks are padded to even sizes
  }
  return Fail("the WAVE file has no samples");
}

}  // namespace parcelon
