// The optimiser's run holds the wait cursor through the seam the window fills and the
// command line leaves empty.
#include "quillet/optimize/optimizer.h"

#include "engine_fixture.h"
#include "libs/platform/wait_cursor.h"
#include "quillet/base/settings.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

namespace {

struct WaitCount {
  static inline int shown = 0, restored = 0;
  static void Show() { ++shown; }
  static void Restore() { ++restored; }
};

TEST(OptimizerWait, RunShowsTheWaitCursorOnceAndEndsIt) {
  QTemporaryDir dir;
  auto doc = testopt::MakeDoc(16, 4, 64);
  testopt::AddFrame(*doc, 16, 4, std::vector<uint8_t>(64, 1));
  platform::SetWaitCursorHooks({&WaitCount::Show, &WaitCount::Restore});
  const bool ok = optimize::OptimizeToFile(*doc, optimize::OptimizationPresets{1, 64, 0, 1, 1, 0},
                                           dir.filePath("small.gif"), document::PersonalCommentFrom(base::Settings()));
  platform::SetWaitCursorHooks({});
  EXPECT_TRUE(ok);
  EXPECT_EQ(WaitCount::shown, 1);
  EXPECT_EQ(WaitCount::restored, 1);
  EXPECT_EQ(platform::WaitCursorDepth(), 0);
}

}  // namespace
