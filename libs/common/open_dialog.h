#pragma once
// The shared library's open dialog for GIF files, given the classic 100-byte request.
#include "libs/platform/paths.h"

#include <QString>
#include <cstdint>

class QWidget;

namespace common {

struct HelpData {
  void* instance = nullptr;
  int reserved = 0;
  QString helpFile;
  int helpContext = 0;
};

struct OpenFileRequest {
  uint32_t structSize = 100;
  QWidget* owner = nullptr;
  QString filter;  // NUL-separated pairs in the classic form; '|' accepted too
  QString* fileBuffer = nullptr;
  uint32_t maxFile = platform::kPathMaxBytes;  // bytes of the UTF-8 path with its NUL
  QString title;                               // empty: none
  uint32_t flags = 0;                          // 0x221824
  uint32_t filterIndex = 1;
  const HelpData* help = nullptr;
  QString defaultExtension;
};

// Nonzero when the user chose a file; its path is then in *fileBuffer.
int zephFileGetOpenFileName(OpenFileRequest& request);

}  // namespace common
