#include "quillet/optimize/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <vector>

// Every task runs once, whatever the number of threads against the number of tasks.
TEST(SideBySide, RunsEveryTaskOnce) {
  for (const auto& [count, threads] : {std::pair<size_t, int>{0, 4}, {1, 4}, {3, 1}, {5, 2}, {64, 8}, {2, 16}}) {
    SCOPED_TRACE(std::to_string(count) + " tasks on " + std::to_string(threads));
    std::vector<std::atomic<int>> runs(count);
    optimize::SideBySide(count, threads, [&](size_t i) { ++runs[i]; });
    for (size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "task " << i;
  }
}

// A task that runs out of memory on a helper thread fails the call as it would have done
// run here, instead of ending the program.
TEST(SideBySide, ATaskFailureReachesTheCaller) {
  for (int threads : {1, 4}) {
    EXPECT_THROW(optimize::SideBySide(8, threads,
                                      [](size_t i) {
                                        if (i == 5) throw std::bad_alloc();
                                      }),
                 std::bad_alloc);
  }
}
