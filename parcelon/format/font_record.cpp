#include "parcelon/format/font_record.h"

#include <cstring>

namespace parcelon {

void SetFaceName(LOGFONTA& font, const char* face, size_t length) {
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  size_t n = length < sizeof font.lfFaceName - 1 ? length : sizeof font.lfFaceName - 1;
  // Never cut a UTF-8 sequence in half: back up over continuation bytes.
  while (n > 0 && n < length && (uint8_t(face[n]) & 0xC0) == 0x80) --n;
  std::memcpy(font.lfFaceName, face, n);
}

size_t FaceNameLength(const LOGFONTA& font) {
  const void* nul = std::memchr(font.lfFaceName, 0, sizeof font.lfFaceName);
  return nul ? size_t(static_cast<const char*>(nul) - font.lfFaceName) : sizeof font.lfFaceName;
}

}  // namespace parcelon
