#pragma once
// Only web and mail addresses are handed to the opener: "http" or "https" with a host, or
// "mailto" with an address; no spaces or control characters. Anything else (file:, a
// program's own schemes, a bare word) is shown to the user instead. Its own header: the
// Windows player uses it beside the Win32 headers, whose macros the show's seams would meet.
#include <string>

namespace parcelon::show {

bool IsOpenableAddress(const std::string& text);

}  // namespace parcelon::show
