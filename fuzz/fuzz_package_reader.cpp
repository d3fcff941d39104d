// libFuzzer entry for reading a package back as the player does: the trailer at the end,
// the sizes it claims, the message and URL texts. Any bytes in: never a crash, a read
// outside the package, memory beyond the shown-text bound, or a control character printed.
#include "libs/text/printable_text.h"
#include "parcelon/format/package_description.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  parcelon::PackageBytes bytes;
  bytes.size = size;
  bytes.readAt = [data, size](uint64_t offset, uint32_t length, char* out) {
    if (offset > size || length > size - offset) return false;
    if (length > parcelon::kMaxTextBytes && length != parcelon::kTrailerSize) std::abort();
    std::memcpy(out, data + offset, length);
    return true;
  };
  const text::Expected<std::string, std::string> described = parcelon::DescribePackage(bytes);
  for (char c : described ? *described : described.error())
    if ((unsigned char)c < 0x20 && c != '\n') std::abort();
  // The same text filter on the raw bytes.
  const std::string shown = text::PrintableText(reinterpret_cast<const char*>(data), size);
  for (size_t i = 0; i < shown.size(); ++i)
    if ((unsigned char)shown[i] < 0x20 || shown[i] == 0x7F) std::abort();
  return 0;
}
