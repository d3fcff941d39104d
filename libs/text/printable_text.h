#pragma once
// Text from a file made safe for a terminal or a console: whatever a hostile package or GIF
// comment holds, printing it can neither move the cursor, change the title nor cut the line
// short. Plain C++ that includes nothing of ours: the Windows player compiles it too, and
// every program (Parcelon's players, quillet-cli) prints through this one filter.
#include <cstddef>
#include <string>

namespace text {

// Control characters (C0 with NUL, DEL, the C1 range as UTF-8) become '?', invalid UTF-8
// bytes too; everything else is kept.
std::string PrintableText(const char* data, size_t size);
inline std::string PrintableText(const std::string& text) { return PrintableText(text.data(), text.size()); }

}  // namespace text
