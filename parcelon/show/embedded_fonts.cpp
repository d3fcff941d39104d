#include "parcelon/show/embedded_fonts.h"

// The assembler copies the font files into read-only data as they are at build time; the
// build passes their paths (PARCELON_FONT_REGULAR, PARCELON_FONT_BOLD) and rebuilds this
// file when they change.
#define PARCELON_EMBED(symbol, path)                              \
  __asm__(                                                        \
      ".section .rodata\n"                                        \
      ".balign 16\n"                                              \
      ".globl " #symbol "\n.hidden " #symbol "\n" #symbol         \
      ":\n"                                                       \
      ".incbin \"" path                                           \
      "\"\n"                                                      \
      ".globl " #symbol "_end\n.hidden " #symbol "_end\n" #symbol \
      "_end:\n"                                                   \
      ".byte 0\n"                                                 \
      ".previous\n")

PARCELON_EMBED(parcelon_font_regular, PARCELON_FONT_REGULAR);
PARCELON_EMBED(parcelon_font_bold, PARCELON_FONT_BOLD);

extern "C" __attribute__((visibility("hidden"))) const uint8_t parcelon_font_regular[], parcelon_font_regular_end[];
extern "C" __attribute__((visibility("hidden"))) const uint8_t parcelon_font_bold[], parcelon_font_bold_end[];

namespace parcelon::show {

std::span<const uint8_t> RegularFontFile() {
  return {parcelon_font_regular, size_t(parcelon_font_regular_end - parcelon_font_regular)};
}
std::span<const uint8_t> BoldFontFile() {
  return {parcelon_font_bold, size_t(parcelon_font_bold_end - parcelon_font_bold)};
}

}  // namespace parcelon::show
