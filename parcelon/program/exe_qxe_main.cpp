// Stand-in for the player template: a package is this program followed by the appended data
// and the trailer. Run on its own it says that nothing is appended; run as a package it
// reads the trailer from the end of its own file and prints what the package holds.
#include "parcelon/package_reader.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>

int main(int argc, char** argv) {
  std::FILE* f = std::fopen("/proc/self/exe", "rb");
  if (!f && argc > 0) f = std::fopen(argv[0], "rb");
  struct stat st {};
  if (!f || fstat(fileno(f), &st) != 0) {
    std::fprintf(stderr, "exe.qxe: cannot read my own file\n");
    return 1;
  }
  parcelon::PackageBytes bytes;
  bytes.size = uint64_t(st.st_size);
  bytes.readAt = [f](uint64_t offset, uint32_t length, char* out) {
    return fseeko(f, off_t(offset), SEEK_SET) == 0 && std::fread(out, 1, length, f) == length;
  };
  std::string text;
  const int code = parcelon::DescribePackage(bytes, text);
  std::fputs(text.c_str(), stdout);
  std::fclose(f);
  return code;
}
