#pragma once
// Independent pieces of one stage run on several threads at once: a frame's candidate
// streams, which are made in full and judged afterwards in their usual order, so the file
// written is the same on any number of threads.
#include <cstddef>
#include <functional>

namespace optimize {

// Runs task(0) .. task(count - 1) on up to `threads` threads, this one among them, and
// returns once all are done. With one thread (or one task) they run here, in order.
void SideBySide(size_t count, int threads, const std::function<void(size_t)>& task);

}  // namespace optimize
