#include "parcelon/linux_player/random_seed.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

namespace parcelon::linuxplayer {

uint32_t RandomSeed() {
  uint32_t seed = 0;
  const int fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    const bool ok = read(fd, &seed, sizeof seed) == ssize_t(sizeof seed);
    close(fd);
    if (ok) return seed;
  }
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return uint32_t(t.tv_nsec) ^ uint32_t(t.tv_sec) * 2654435761u ^ uint32_t(getpid());
}

}  // namespace parcelon::linuxplayer
