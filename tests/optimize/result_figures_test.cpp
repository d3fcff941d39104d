/*
 * Checks the before-and-after texts computed from two file sizes, and the fallback to defaults
 * when stored optimisation presets are absent or have the wrong length. The first test is a table
 * of pure inputs and outputs. The second is one sequence on a single presets object, so each load
 * is judged against what the step before left in it.
 */
#include "quillet/optimize/result_figures.h"

#include "libs/settings/registry.h"
#include "quillet/optimize/optimization_presets.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace quillet;

namespace {
static testsupport::TestHookRegistrar reg(&InstallQuilletStrings);
}

TEST(ResultFigures, SizesTimesAndSavings) {
  struct Case {
    uint32_t before, after;
    const char *sizeBefore, *saving, *percentage, *timeBefore, *timeAfter, *timeSaved;
  };
  const char* na = "Not available.";
  // The times fit 2,880 bytes a second, rounded down: 2,879 bytes give 0 seconds and 178,560 give
  // 62. Time saved is the difference of the two rounded times, so 10,000 to 7,500 saves 3 - 2 = 1
  // second, although 2,500 bytes alone would round to 0.
  const Case cases[] = {
      {10000, 7500, "10,000 Bytes", "2,500 Bytes", "25%", "0 Mins 3 Secs", "0 Mins 2 Secs", "0 Mins 1 Secs"},
      {2879, 2000, "2,879 Bytes", "879 Bytes", "30%", "0 Mins 0 Secs", "0 Mins 0 Secs", "0 Mins 0 Secs"},
      {7200, 6000, "7,200 Bytes", "1,200 Bytes", "16%", "0 Mins 2 Secs", "0 Mins 2 Secs", "0 Mins 0 Secs"},
      // 33.9 % is shown as 33 %.
      {10000, 6610, "10,000 Bytes", "3,390 Bytes", "33%", "0 Mins 3 Secs", "0 Mins 2 Secs", "0 Mins 1 Secs"},
      // Seconds borrow a minute: 1:02 − 0:58 = 0:04.
      {178560, 167040, "178,560 Bytes", "11,520 Bytes", "6%", "1 Mins 2 Secs", "0 Mins 58 Secs", "0 Mins 4 Secs"},
      {5000, 6000, "5,000 Bytes", na, na, "0 Mins 1 Secs", "0 Mins 2 Secs", na},
      {0, 6000, na, na, na, na, "0 Mins 2 Secs", na},
      {4000, 4000, "4,000 Bytes", "0 Bytes", "0%", "0 Mins 1 Secs", "0 Mins 1 Secs", "0 Mins 0 Secs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    const optimize::ResultFigures f = optimize::ComputeResultFigures(c.before, c.after);
    EXPECT_EQ(f.sizeBefore, QString::fromUtf8(c.sizeBefore));
    EXPECT_EQ(f.saving, QString::fromUtf8(c.saving));
    EXPECT_EQ(f.percentage, QString::fromUtf8(c.percentage));
    EXPECT_EQ(f.timeBefore, QString::fromUtf8(c.timeBefore));
    EXPECT_EQ(f.timeAfter, QString::fromUtf8(c.timeAfter));
    EXPECT_EQ(f.timeSaved, QString::fromUtf8(c.timeSaved));
    // Equal sizes do not count as larger, while a before size of 0 does, even though its saving is
    // not available.
    EXPECT_EQ(f.larger, c.after > c.before);
  }
}

TEST(OptimizationPresetsStore, StoredValueIsUsedOnlyWhenItIsTwentyFourBinaryBytes) {
  QTemporaryDir dir;
  settings::SetRegistryFile(dir.filePath("registry.json"));
  optimize::OptimizationPresets p;
  // A value that is not the default, so the check for 64 proves that loading overwrote it.
  p.colors = 99;
  optimize::LoadOptimizationPresets(p);
  EXPECT_EQ(p.colors, 64);  // nothing stored: the defaults

  optimize::SaveOptimizationPresets(optimize::OptimizationPresets{0, 300, 1, 0, 0, 1});
  LoadOptimizationPresets(p);
  EXPECT_EQ(p.globalPalette, 0);
  EXPECT_EQ(p.colors, 256);  // clamped
  EXPECT_EQ(p.dither, 1);
  EXPECT_EQ(p.keepComments, 1);

  using namespace platform;
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyEx(HKEY_CURRENT_USER, QuilletString(IDS_REGISTRY_KEY) + "Optimization", 0, KEY_ALL_ACCESS, &key),
      ERROR_SUCCESS);
  // Four bytes short. The object still holds palette 0 and 256 colours from the last load, so 1
  // and 64 below can only be restored defaults, not leftovers or these zeros.
  const uint8_t twenty[20] = {};
  RegSetValueEx(key, "Data", REG_BINARY, twenty, 20);
  RegCloseKey(key);
  LoadOptimizationPresets(p);
  EXPECT_EQ(p.globalPalette, 1);
  EXPECT_EQ(p.colors, 64);
  settings::SetRegistryFile(QString());
}
