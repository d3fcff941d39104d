#pragma once
// The message font as a package records it: the Windows LOGFONTA structure itself, 60 bytes,
// so the Windows player hands it to CreateFontIndirectA as it stands and the Linux player
// reads the same fields. The face name is UTF-8 (our writer) and bounded to 32 bytes.
#include <cstddef>
#include <cstdint>

namespace parcelon {

struct LOGFONTA {
  int32_t lfHeight = 0;  // pixels; negative: character height
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 0;  // 400 normal, 700 bold
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[32] = {};  // NUL-terminated when shorter than 32 bytes
};
static_assert(sizeof(LOGFONTA) == 60);

// Copies `face` (UTF-8) into the 32-byte face name: at most 31 bytes, whole characters, NUL.
void SetFaceName(LOGFONTA& font, const char* face, size_t length);
// The face name, bounded to 32 bytes even when no NUL ends it.
size_t FaceNameLength(const LOGFONTA& font);

}  // namespace parcelon
