#pragma once
// Which web address a package may open: only web and mail addresses are handed to the
// browser ("http" and "https" with a host, "mailto" with something after the colon, the
// scheme in any case). Anything else (file:, a program's own schemes, a bare word, text with
// spaces or control characters) is shown to the user instead.
#include <string>

namespace parcelon {

// The address without the spaces around it.
std::string TrimmedAddress(const std::string& text);

bool IsOpenableAddress(const std::string& text);

}  // namespace parcelon
