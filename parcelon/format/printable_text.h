#pragma once
// Text from a package made safe for a terminal or a console: whatever a hostile package
// holds, printing it can neither move the cursor, change the title nor cut the line short.
#include <cstddef>
#include <string>

namespace parcelon {

// Control characters (C0 with NUL, DEL, the C1 range as UTF-8) become '?', invalid UTF-8
// bytes too; everything else is kept.
std::string PrintableText(const char* data, size_t size);
inline std::string PrintableText(const std::string& text) { return PrintableText(text.data(), text.size()); }

}  // namespace parcelon
