// Kept apart from the reader: the C++ streams it uses are not wanted in the Windows player,
// which reads its own file with the system's calls.
#include "parcelon/format/package_reader.h"

#include <fstream>
#include <memory>

namespace parcelon {

PackageBytes OpenPackageFile(const std::filesystem::path& path) {
  auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
  PackageBytes bytes;
  if (!*file || !file->seekg(0, std::ios::end)) return bytes;
  const std::streamoff size = file->tellg();
  if (size < 0) return bytes;
  bytes.size = uint64_t(size);
  bytes.readAt = [file](uint64_t offset, uint32_t length, char* out) {
    file->clear();
    return bool(file->seekg(std::streamoff(offset))) && bool(file->read(out, std::streamsize(length)));
  };
  return bytes;
}

}  // namespace parcelon
