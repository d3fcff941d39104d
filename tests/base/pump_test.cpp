#include "quillet/base/helpers.h"

#include "libs/platform/system.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <ctime>

namespace {

TEST(PumpFor, WaitsAtLeastTheTimeWhenNotStoppingOnInput) {
  EXPECT_EQ(base::PumpFor(0, false), 1);
  const uint32_t start = platform::GetTickCount();
  EXPECT_EQ(base::PumpFor(60, false), 1);
  EXPECT_GE(platform::GetTickCount() - start, 60u);
}

TEST(PumpFor, SleepsInTheEventLoopInsteadOfSpinning) {
  // A 300 ms wait with nothing to do costs the process next to no processor time, and a
  // timer due within it still fires (events are dispatched while waiting).
  bool fired = false;
  QTimer::singleShot(50, [&fired] { fired = true; });
  const std::clock_t cpuStart = std::clock();
  const uint32_t start = platform::GetTickCount();
  EXPECT_EQ(base::PumpFor(300, false), 1);
  const double wallMs = platform::GetTickCount() - start;
  const double cpuMs = 1000.0 * double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  EXPECT_TRUE(fired);
  EXPECT_GE(wallMs, 300);
  EXPECT_LT(cpuMs, wallMs / 3) << "cpu " << cpuMs << " ms over " << wallMs << " ms";
}

TEST(PumpFor, StopsOnWaitingInputAndDropsIt) {
  QObject target;
  struct Counter : QObject {
    int keys = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::KeyPress) ++keys;
      return false;
    }
  } counter;
  target.installEventFilter(&counter);
  QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
  const uint32_t start = platform::GetTickCount();
  EXPECT_EQ(base::PumpFor(5000, true), 1);
  EXPECT_LT(platform::GetTickCount() - start, 2000u);
  QCoreApplication::processEvents();
  EXPECT_EQ(counter.keys, 0);  // the key never reached its target
}

TEST(PumpFor, AnswersZeroWhenTheApplicationIsQuittingAndPassesTheQuitOn) {
  QCoreApplication::postEvent(QCoreApplication::instance(), new QEvent(QEvent::Quit));
  EXPECT_EQ(base::PumpFor(5000, false), 0);
  // The request was handed on, not swallowed: it is waiting again.
  struct QuitSeen : QObject {
    bool seen = false;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Quit) {
        seen = true;
        return true;
      }
      return false;
    }
  } watch;
  QCoreApplication::instance()->installEventFilter(&watch);
  QCoreApplication::processEvents();
  QCoreApplication::instance()->removeEventFilter(&watch);
  EXPECT_TRUE(watch.seen);
}

}  // namespace
