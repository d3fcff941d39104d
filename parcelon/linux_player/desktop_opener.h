#pragma once
// The desktop's opener for the package's web or mail address: xdg-open, looked up in PATH
// when it is needed and started directly with the address as its one argument (no shell
// sees the address). The show checks the address first (http, https, mailto only).
#include "parcelon/show/show_seams.h"

namespace parcelon::linuxplayer {

class CDesktopOpener : public show::IUrlOpener {
 public:
  bool Open(const std::string& url) override;
};

// The full path of `program` in PATH (or in `path` when given), empty when it is not there.
std::string FindInPath(const std::string& program, const char* path = nullptr);

}  // namespace parcelon::linuxplayer
