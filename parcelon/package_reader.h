#pragma once
// Reading a package back (the player stand-in exe.qxe, and the fuzz target): the trailer from
// the end, what it says is appended, and the message and URL texts. Texts are read only up
// to a bound, whatever length the trailer claims, and printed without terminal control
// characters, so a hostile package can neither exhaust memory nor drive the terminal.
#include "parcelon/package_trailer.h"
#include "libs/platform/printable_text.h"

#include <cstdint>
#include <functional>
#include <string>

namespace parcelon {

constexpr uint32_t kMaxShownText = 4096;  // bytes of message or URL shown at most

// Random access to the package's bytes: reads `length` bytes at `offset` into `out`;
// false when they cannot be read.
struct PackageBytes {
  uint64_t size = 0;
  std::function<bool(uint64_t offset, uint32_t length, char* out)> readAt;
};

// Every text from the package is printed through the one terminal filter.
using platform::PrintableText;

// What exe.qxe prints for these bytes: a line saying nothing is appended, a line saying
// the appended data is damaged (exit code 2), or the description. Returns the exit code.
int DescribePackage(const PackageBytes& bytes, std::string& out);

}  // namespace parcelon
