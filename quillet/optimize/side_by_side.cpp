#include "quillet/optimize/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace optimize {

void SideBySide(size_t count, int threads, const std::function<void(size_t)>& task) {
  const size_t helpers = std::min(count, size_t(std::max(threads, 1))) - std::min<size_t>(count, 1);
  if (helpers == 0) {
    for (size_t i = 0; i < count; ++i) task(i);
    return;
  }
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t i = next++; i < count; i = next++) task(i);
  };
  std::vector<std::thread> pool;
  pool.reserve(helpers);
  for (size_t t = 0; t < helpers; ++t) pool.emplace_back(work);
  work();
  for (std::thread& t : pool) t.join();
}

}  // namespace optimize
