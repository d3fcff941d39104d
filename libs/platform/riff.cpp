/*
 * Walks and builds RIFF chunks in a byte array held in memory. A reader is opened, then descends
 * to a form and on to a chunk; each successful descent moves the position and sets the end that
 * Read stops at. A writer keeps a stack of unfinished size fields, so each chunk it creates needs
 * its own Ascend, innermost first, and its size stays zero until then.
 */
#include "libs/platform/riff.h"

#include "libs/files/read_file.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

uint32_t ReadU32(const char* p) {
  // The uint8_t step keeps a byte of 0x80 or more from being sign-extended into the higher bytes.
  return uint32_t(uint8_t(p[0])) | uint32_t(uint8_t(p[1])) << 8 | uint32_t(uint8_t(p[2])) << 16 |
         uint32_t(uint8_t(p[3])) << 24;
}

void PutU32(char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = char((v >> (8 * i)) & 0xFF);
}

}  // namespace

bool CRiffReader::Open(const QString& path, int64_t maxBytes) {
  files::FileRead read = files::ReadRegularFile(path, maxBytes);
  return read.Ok() && OpenBytes(std::move(read.bytes));
}

bool CRiffReader::OpenBytes(QByteArray bytes) {
  m_bytes = std::move(bytes);
  m_pos = m_chunkStart = 0;
  m_chunkEnd = m_bytes.size();
  return true;
}

bool CRiffReader::DescendRiff(const char formType[4]) {
  const int64_t size = m_bytes.size();
  for (int64_t at = m_pos; at + 12 <= size;) {
    const char* p = m_bytes.constData() + at;
    const int64_t chunkSize = ReadU32(p + 4);
    if (std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, formType, 4) == 0) {
      m_pos = at + 12;
      m_chunkStart = m_pos;
      // The size counts from just after the size field, so it includes the four form-type bytes
      // already passed. A size below 4 puts the end before the position, which Read's clamp turns
      // into 0 bytes.
      m_chunkEnd = std::min(size, at + 8 + chunkSize);
      return true;
    }
    at += 8 + chunkSize + (chunkSize & 1);
  }
  // A failed search leaves the position and bounds as they were.
  return false;
}

bool CRiffReader::DescendChunk(const char id[4]) {
  const int64_t size = m_bytes.size();
  for (int64_t at = m_pos; at + 8 <= size;) {
    const char* p = m_bytes.constData() + at;
    const int64_t chunkSize = ReadU32(p + 4);
    if (std::memcmp(p, id, 4) == 0) {
      m_chunkStart = m_pos = at + 8;
      m_chunkEnd = std::min(size, m_chunkStart + chunkSize);
      return true;
    }
    // Data of 5 bytes takes 8 + 5 + 1 = 14 bytes, the last being the pad.
    at += 8 + chunkSize + (chunkSize & 1);  // 64-bit: never wraps, always moves on
  }
  return false;
}

int64_t CRiffReader::Read(void* out, int64_t size) {
  const int64_t n = std::clamp<int64_t>(std::min(size, m_chunkEnd - m_pos), 0, INT64_MAX);
  if (n > 0) std::memcpy(out, m_bytes.constData() + m_pos, size_t(n));
  m_pos += n;
  return n;
}

void CRiffWriter::CreateRiff(const char formType[4]) {
  CreateChunk("RIFF");
  m_bytes.append(formType, 4);
}

void CRiffWriter::CreateChunk(const char id[4]) {
  m_bytes.append(id, 4);
  // An offset, not a pointer, because later appends may move the buffer.
  m_open.push_back(m_bytes.size());
  m_bytes.append(4, '\0');
}

void CRiffWriter::Write(const void* data, size_t size) {
  m_bytes.append(static_cast<const char*>(data), qsizetype(size));
}

void CRiffWriter::Ascend() {
  if (m_open.empty()) return;
  const int64_t sizeField = m_open.back();
  m_open.pop_back();
  // Measured before the pad goes in: 5 data bytes record size 5 but occupy 6. An enclosing chunk,
  // closed later, counts the pad in its own size.
  const int64_t dataSize = m_bytes.size() - sizeField - 4;
  if (dataSize & 1) m_bytes.append('\0');
  PutU32(m_bytes.data() + sizeField, uint32_t(dataSize));
}

}  // namespace platform
