/*
 * Decides from the text alone whether an address may be opened: outer whitespace is ignored, the
 * scheme is compared in lower case, and the part after it must not be empty.
 */
#include "parcelon/show/address_rule.h"

#include <cctype>

namespace parcelon::show {

bool IsOpenableAddress(const std::string& raw) {
  size_t b = 0, e = raw.size();
  while (b < e && std::isspace(uint8_t(raw[b]))) ++b;
  while (e > b && std::isspace(uint8_t(raw[e - 1]))) --e;
  const std::string text = raw.substr(b, e - b);
  for (char c : text)
    if (uint8_t(c) <= 0x20 || c == 0x7F) return false;
  std::string scheme;
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  for (size_t i = 0; i < colon; ++i) scheme += char(std::tolower(uint8_t(text[i])));
  const std::string rest = text.substr(colon + 1);
  if (scheme == "http" || scheme == "https") {
    if (rest.rfind("//", 0) != 0) return false;
    const size_t end = rest.find_first_of("/?#", 2);
    std::string host = rest.substr(2, end == std::string::npos ? std::string::npos : end - 2);
    if (const size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    if (const size_t port = host.rfind(':'); port != std::string::npos && host.find(']') == std::string::npos)
      host = host.substr(0, port);
    return !host.empty();
  }
  return scheme == "mailto" && !rest.empty();
}

}  // namespace parcelon::show
