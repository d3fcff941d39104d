/*
 * Finds xdg-open by walking the PATH list and spawns it with the address; success means that the
 * process was started, not that the address was opened.
 */
#include "parcelon/linux_player/desktop_opener.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace parcelon::linuxplayer {

std::string FindInPath(const std::string& program, const char* path) {
  if (!path) path = std::getenv("PATH");
  const std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // For "/a:/b" (size 5) the pieces start at 0 and 3; the last end is 5, so start becomes 6 and
  // the loop finishes.
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string dir = dirs.substr(start, end - start);
    // An empty entry, which a shell takes as the current directory, is skipped.
    if (!dir.empty()) {
      const std::string candidate = dir + "/" + program;
      struct stat st;
      if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    start = end + 1;
  }
  return {};
}

bool CDesktopOpener::Open(const std::string& url) {
  const std::string opener = FindInPath("xdg-open");
  if (opener.empty()) return false;
  char* argv[] = {const_cast<char*>(opener.c_str()), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid;
  // The opener outlives the player (a browser may keep it waiting); nobody waits for it.
  return posix_spawn(&pid, opener.c_str(), nullptr, nullptr, argv, environ) == 0;
}

}  // namespace parcelon::linuxplayer
