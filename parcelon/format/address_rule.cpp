/*
 * Judges an address purely as text: it is trimmed, refused if a space or control character
 * remains, split at the first colon and then held to the rule of its scheme. HostOf only cuts the
 * host out and does not check its characters.
 */
#include "parcelon/format/address_rule.h"

#include <algorithm>
#include <cctype>

namespace parcelon {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string Lower(std::string s) {
  // Taken as unsigned char because tolower is undefined for the negative values a plain char can
  // hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// The host of "//[user@]host[:port][/...]", empty when there is none.
std::string HostOf(const std::string& rest) {
  if (rest.rfind("//", 0) != 0) return {};
  const std::string authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  // The last '@' ends the user part, so "a@b@c:80" leaves "c:80".
  std::string host = authority.substr(authority.find('@') == std::string::npos ? 0 : authority.rfind('@') + 1);
  // Handled before the port is cut, since the literal contains colons. Without a ']' npos + 1
  // wraps to 0, and the empty host gets the address refused.
  if (!host.empty() && host.front() == '[') return host.substr(0, host.find(']') + 1);  // an IPv6 literal
  return host.substr(0, host.find(':'));
}

}  // namespace

std::string TrimmedAddress(const std::string& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

bool IsOpenableAddress(const std::string& text) {
  const std::string address = TrimmedAddress(text);
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7F) return false;
  const size_t colon = address.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  const std::string scheme = Lower(address.substr(0, colon)), rest = address.substr(colon + 1);
  if (scheme == "http" || scheme == "https") return !HostOf(rest).empty();
  if (scheme == "mailto") return !rest.empty();
  return false;
}

}  // namespace parcelon
