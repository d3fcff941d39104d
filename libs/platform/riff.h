#pragma once
// RIFF chunk files, the little the programs need of the multimedia file functions: find a
// RIFF form, find a chunk by identifier, read inside it; create chunks whose sizes are
// written when they are closed. Offsets are 64-bit and every walk moves forward, so odd or
// hostile size fields end a search instead of wrapping around.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace platform {

class CRiffReader {
 public:
  // Reads the whole file (files above maxBytes are refused).
  bool Open(const QString& path, int64_t maxBytes = int64_t(16) << 20);
  // The same over bytes already in memory.
  bool OpenBytes(QByteArray bytes);
  // From the current position, looks for a "RIFF" chunk of this form type among the chunks
  // that follow; on success the position is just after the form type.
  bool DescendRiff(const char formType[4]);
  // From the current position, looks for a chunk with this identifier among the chunks that
  // follow up to the end of the file (odd sizes are padded to even); on success reads are
  // bounded by that chunk.
  bool DescendChunk(const char id[4]);
  // Reads up to `size` bytes of the current chunk; returns the count read.
  int64_t Read(void* out, int64_t size);
  int64_t ChunkSize() const { return m_chunkEnd - m_chunkStart; }

 private:
  QByteArray m_bytes;
  int64_t m_pos = 0;
  int64_t m_chunkStart = 0;
  int64_t m_chunkEnd = 0;
};

class CRiffWriter {
 public:
  // Starts a "RIFF" chunk with this form type, or a plain chunk; sizes are written by Ascend.
  void CreateRiff(const char formType[4]);
  void CreateChunk(const char id[4]);
  void Write(const void* data, size_t size);
  // Closes the innermost open chunk, writing its size (and a pad byte after odd data).
  void Ascend();
  const QByteArray& Bytes() const { return m_bytes; }

 private:
  QByteArray m_bytes;
  std::vector<int64_t> m_open;  // offsets of the open chunks' size fields
};

}  // namespace platform
