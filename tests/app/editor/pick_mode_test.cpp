/*
 * Checks the state of a colour pick from Enter to its end, by Leave or by Cancel, and the rule
 * that turns a palette selection into an index. The return value of Leave tells whether the index
 * from before the pick was recorded, and that of Cancel whether a pick was running. The mapping
 * between swatch controls and targets is tested without that state.
 */
#include "quillet/app/editor/pick_mode.h"

#include "quillet/resources/quillet_ids.h"

#include <gtest/gtest.h>

namespace {
using namespace editor;

TEST(PickMode, SwatchControlsAreTheTargets) {
  for (PickTarget t : {PickTarget::Transparent, PickTarget::Foreground, PickTarget::Background}) {
    // A target's control id must be nonzero, because 0 is the answer for None, and it must map
    // back to the same target.
    EXPECT_NE(ControlOfPickTarget(t), 0);
    EXPECT_EQ(PickTargetOfControl(ControlOfPickTarget(t)), t);
  }
  EXPECT_EQ(PickTargetOfControl(quillet::IDC_FOREGROUND_SWATCH), PickTarget::Foreground);
  for (int other : {0, int(quillet::ID_TOOL_PEN), int(quillet::ID_TOOL_PICK), int(quillet::IDC_COLOR_SWATCH)})
    EXPECT_EQ(PickTargetOfControl(other), PickTarget::None) << other;
  EXPECT_EQ(ControlOfPickTarget(PickTarget::None), 0);
}

TEST(PickMode, OnlyReleasingTheTransparentSwatchRecordsTheIndexItStartedWith) {
  PickMode pick;
  EXPECT_FALSE(pick.Active());
  pick.Enter(PickTarget::Foreground, 4);
  pick.Enter(PickTarget::Transparent, 7);  // pressing another swatch moves the pick to it
  EXPECT_EQ(pick.Target(), PickTarget::Transparent);
  EXPECT_TRUE(pick.Leave(PickTarget::Transparent));
  // The 7 comes from the second Enter; the 4 given with Foreground is not recorded.
  EXPECT_EQ(pick.TransparentBefore(), 7);
  EXPECT_FALSE(pick.Active());

  pick.Enter(PickTarget::Background, 2);
  EXPECT_FALSE(pick.Leave(PickTarget::Background));
  EXPECT_EQ(pick.TransparentBefore(), 7) << "only the transparent swatch notes the index";
}

TEST(PickMode, AToolOrAFrameSwitchEndsItWithoutAStep) {
  PickMode pick;
  EXPECT_FALSE(pick.Cancel()) << "nothing to end";
  // Here -1 stands for a transparent swatch that has no index yet; a pick can start from it all
  // the same.
  pick.Enter(PickTarget::Transparent, -1);
  EXPECT_TRUE(pick.Cancel());
  EXPECT_FALSE(pick.Active());
  EXPECT_EQ(pick.Target(), PickTarget::None);
}

TEST(PickMode, APaletteSelectionAssignsOneEntryThatDiffers) {
  const struct {
    int count, index, current, assigned;
  } cases[] = {
      {1, 5, 3, 5},    // one entry, another index: taken
      {1, 3, 3, -1},   // the index it already has
      {0, -1, 3, -1},  // nothing selected
      {2, 5, 3, -1},   // several entries
      {1, 0, -1, 0},   // the transparent swatch without an index takes entry 0
  };
  // The result is an index to assign or -1 for no change. It takes exactly one selected entry
  // whose index differs from the current one, so 0 is a real answer and must not be read as
  // "nothing".
  for (const auto& c : cases)
    EXPECT_EQ(PickMode::SelectionToAssign(c.count, c.index, c.current), c.assigned)
        << c.count << " " << c.index << " " << c.current;
}

}  // namespace
