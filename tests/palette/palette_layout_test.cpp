/*
 * Tests the grid arithmetic and the selection rules of CPaletteLayout without a window. A test
 * that needs cells sets the client size and the entry count and then calls Layout; only after that
 * do GetCellRect, HitTest and Click have a grid to work on. Tests of the selection alone skip the
 * size and the layout and use SetCurSel. Two parameterized suites hold the larger tables, one for
 * grid shapes and one for click sequences. An index of -1 stands for no entry or no anchor
 * throughout.
 */
#include "quillet/palette/palette_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The first row of fields is the input, the second the grid expected from it.
struct LayoutCase {
  int clientWidth, clientHeight, entries;
  int columns, rows, cellWidth, cellHeight, originX, originY;
};

class PaletteLayoutGrid : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PaletteLayoutGrid, FindsTheSquarestGrid) {
  const LayoutCase& c = GetParam();
  CPaletteLayout layout;
  layout.SetClientSize(c.clientWidth, c.clientHeight);
  layout.SetEntryCount(c.entries, false);
  layout.Layout();
  EXPECT_EQ(layout.Columns(), c.columns);
  EXPECT_EQ(layout.Rows(), c.rows);
  EXPECT_EQ(layout.CellWidth(), c.cellWidth);
  EXPECT_EQ(layout.CellHeight(), c.cellHeight);
  EXPECT_EQ(layout.Origin(), QPoint(c.originX, c.originY));
}

// The origin centres the grid and rounds down. For 256 entries, 26 columns of 11 pixels take 286
// of 306, which leaves 20 and so 10 on the left; 10 rows take 110 of 121, which leaves 11 and so 5
// on top. Columns times rows may exceed the entry count, as 13 * 5 = 65 does for 64 entries.
INSTANTIATE_TEST_SUITE_P(Cases, PaletteLayoutGrid,
                         ::testing::Values(
                             // The editor's window: 306 x 121 client pixels.
                             LayoutCase{306, 121, 256, 26, 10, 11, 11, 10, 5},
                             LayoutCase{306, 121, 64, 13, 5, 23, 23, 3, 3},
                             LayoutCase{306, 121, 2, 3, 1, 100, 117, 3, 2},
                             // Two passes with tall cells: back one column, keeping the cells of that pass.
                             LayoutCase{306, 121, 16, 8, 2, 37, 58, 5, 2},
                             // A tall window searches rows instead of columns.
                             LayoutCase{121, 306, 256, 10, 26, 11, 11, 5, 10},
                             LayoutCase{121, 306, 2, 1, 3, 117, 100, 2, 3}));

TEST(PaletteLayout, HitRectanglesLeaveTheOuterRingOfEachCellToNoEntry) {
  CPaletteLayout layout;
  layout.SetClientSize(306, 121);
  layout.SetEntryCount(256, false);
  layout.Layout();
  // Entry 27 is row 1, column 1: pixels 21..31 across, 16..26 down.
  EXPECT_EQ(layout.GetCellRect(27), QRect(21, 16, 11, 11));
  struct {
    QPoint point;
    // The hit rectangle is the cell less one pixel on each side, so cell 27 answers for 22..30
    // across and 17..25 down.
    int entry;
  } const hits[] = {
      {{22, 17}, 27}, {{30, 25}, 27},    {{26, 21}, 27},  // inside the hit rectangle
      {{21, 16}, -1}, {{31, 21}, -1},    {{26, 26}, -1},  // outer ring of cell 27
      {{32, 21}, -1},                                     // outer ring of cell 28
      {{0, 0}, -1},   {{300, 119}, -1},                   // margin, beyond the grid
      {{12, 7}, 0},   {{246, 109}, 255},
  };
  for (const auto& h : hits) EXPECT_EQ(layout.HitTest(h.point), h.entry) << h.point.x() << "," << h.point.y();
}

TEST(PaletteLayout, CellsBeyondTheEntryCountAndAnEmptyPaletteHitNothing) {
  CPaletteLayout layout;
  layout.SetClientSize(306, 121);
  // Two entries give a grid of three columns and one row, so cell 2 has a place but no entry.
  layout.SetEntryCount(2, false);
  layout.Layout();
  EXPECT_EQ(layout.HitTest(layout.GetCellRect(1).center()), 1);
  EXPECT_EQ(layout.HitTest(layout.GetCellRect(2).center()), -1);  // the empty third cell
  // No Layout call follows: the new count must take effect at once, although (50, 50) lay inside
  // cell 0 of the old grid.
  layout.SetEntryCount(0, false);
  EXPECT_TRUE(layout.GetCellRect(0).isEmpty());
  EXPECT_FALSE(layout.Click(QPoint(50, 50), false, false));
}

TEST(PaletteLayout, TooSmallWindowEndsWithoutAGrid) {
  // Too narrow, too low, and both. Layout must return for each of them, and the cells must then be
  // empty.
  for (QSize size : {QSize(4, 100), QSize(100, 4), QSize(3, 3)}) {
    CPaletteLayout layout;
    layout.SetClientSize(size.width(), size.height());
    layout.SetEntryCount(16, false);
    layout.Layout();
    EXPECT_TRUE(layout.GetCellRect(0).isEmpty());
    EXPECT_EQ(layout.HitTest(QPoint(1, 1)), -1);
  }
}

// Clicks go to the centre of the entry's cell; -2 clicks the outer ring of cell 0.
struct Click {
  int entry;
  bool ctrl, shift;
};
struct SelectionCase {
  // Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
  // underscores, and no name twice.
  const char* name;
  std::vector<Click> clicks;
  // In ascending order, as GetSelItems returns them, not in the order of the clicks.
  std::vector<int> selected;
  int anchor;
};

class PaletteSelection : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(PaletteSelection, FollowsTheAnchorRules) {
  const SelectionCase& c = GetParam();
  CPaletteLayout layout;
  layout.SetClientSize(306, 121);
  layout.SetEntryCount(256, false);
  layout.Layout();
  for (const Click& click : c.clicks) {
    // The top left pixel of cell 0 is on its outer ring, which belongs to no entry.
    QPoint at = click.entry >= 0 ? layout.GetCellRect(click.entry).center() : layout.GetCellRect(0).topLeft();
    layout.Click(at, click.ctrl, click.shift);
  }
  std::vector<int> items(256);
  // GetSelItems fills the buffer before resize runs, so resize only cuts off the unused end.
  items.resize(layout.GetSelItems(256, items.data()));
  EXPECT_EQ(items, c.selected);
  EXPECT_EQ(layout.GetSelCount(), int(c.selected.size()));
  EXPECT_EQ(layout.Anchor(), c.anchor);
}

constexpr bool kCtrl = true;
constexpr bool kShift = true;
// Ctrl toggles one entry. When the anchor itself is taken off, the nearest mark left becomes the
// anchor: with 3 and 7 left around 5 both are 2 away and the lower wins, while with 2 and 9 left
// around 8 the 9 is nearer. Shift replaces the selection with the range from the anchor, which
// stays put, so 4, shift 9, shift 2 ends as 2..4. A plain or shift click on the anchor only takes
// that entry off.
INSTANTIATE_TEST_SUITE_P(
    Sequences, PaletteSelection,
    ::testing::Values(
        SelectionCase{"CtrlAddsAndMovesTheAnchor", {{3, kCtrl, 0}, {7, kCtrl, 0}, {5, kCtrl, 0}}, {3, 5, 7}, 5},
        SelectionCase{"CtrlOffOnAnchorPicksNearestLowerOnTie",
                      {{3, kCtrl, 0}, {7, kCtrl, 0}, {5, kCtrl, 0}, {5, kCtrl, 0}},
                      {3, 7},
                      3},
        SelectionCase{
            "CtrlOffOnAnchorPicksNearest", {{2, kCtrl, 0}, {9, kCtrl, 0}, {8, kCtrl, 0}, {8, kCtrl, 0}}, {2, 9}, 9},
        SelectionCase{"CtrlOffElsewhereKeepsAnchor", {{3, kCtrl, 0}, {7, kCtrl, 0}, {3, kCtrl, 0}}, {7}, 7},
        SelectionCase{"ShiftSelectsRangeAnchorStays", {{4, 0, 0}, {9, 0, kShift}}, {4, 5, 6, 7, 8, 9}, 4},
        SelectionCase{"SecondShiftRangeFromSameAnchor", {{4, 0, 0}, {9, 0, kShift}, {2, 0, kShift}}, {2, 3, 4}, 4},
        SelectionCase{"ShiftWithoutAnchorSelectsOne", {{6, 0, kShift}}, {6}, 6},
        SelectionCase{"ShiftOnAnchorToggles", {{4, 0, 0}, {9, 0, kShift}, {4, 0, kShift}}, {5, 6, 7, 8, 9}, 5},
        SelectionCase{"PlainClickSelectsOnlyIt", {{3, kCtrl, 0}, {7, kCtrl, 0}, {12, 0, 0}}, {12}, 12},
        SelectionCase{"PlainClickOnAnchorDeselectsIt", {{3, 0, 0}, {3, 0, 0}}, {}, -1},
        SelectionCase{"PlainClickOnAnchorAmongOthers", {{3, kCtrl, 0}, {6, kCtrl, 0}, {6, 0, 0}}, {3}, 3},
        SelectionCase{"RingClickClears", {{3, 0, 0}, {9, 0, kShift}, {-2, 0, 0}}, {}, -1},
        SelectionCase{"RingClickWithCtrlKeeps", {{3, 0, 0}, {-2, kCtrl, 0}}, {3}, 3},
        SelectionCase{"RingClickWithShiftKeeps", {{3, 0, 0}, {-2, 0, kShift}}, {3}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PaletteLayout, ClickReportsWhetherItTouchedTheSelection) {
  CPaletteLayout layout;
  layout.SetClientSize(306, 121);
  layout.SetEntryCount(256, false);
  layout.Layout();
  const QPoint ring = layout.GetCellRect(0).topLeft();
  EXPECT_FALSE(layout.Click(ring, false, false));  // nothing selected: nothing to clear
  // The result tells the caller whether to report a change, so a ring click gives true only if it
  // clears something.
  EXPECT_TRUE(layout.Click(layout.GetCellRect(4).center(), false, false));
  EXPECT_FALSE(layout.Click(ring, true, false));
  EXPECT_TRUE(layout.Click(ring, false, false));
}

TEST(PaletteLayout, NewEntryCountKeepsOnlyMarksBelowIt) {
  CPaletteLayout layout;
  layout.SetEntryCount(256, false);
  // SetCurSel adds a mark and moves the anchor to it without clearing the others, so all three are
  // marked and 3, the last, is the anchor.
  for (int i : {200, 100, 3}) layout.SetCurSel(i);
  ASSERT_EQ(layout.Anchor(), 3);

  // With true, marks below the new count stay: 3 and 100 survive, 200 goes. The result tells
  // whether there was a selection before the call, not whether it changed.
  EXPECT_TRUE(layout.SetEntryCount(150, true));  // a selection existed
  int items[4] = {};
  ASSERT_EQ(layout.GetSelItems(4, items), 2);
  EXPECT_EQ(items[0], 3);
  EXPECT_EQ(items[1], 100);
  EXPECT_EQ(layout.Anchor(), 3);

  EXPECT_TRUE(layout.SetEntryCount(2, true));  // reports even though no mark survives
  EXPECT_EQ(layout.GetSelCount(), 0);
  EXPECT_EQ(layout.Anchor(), -1);
  EXPECT_FALSE(layout.SetEntryCount(256, true));  // nothing was selected any more
  EXPECT_EQ(layout.GetSelCount(), 0);             // the dropped marks do not come back

  layout.SetCurSel(7);
  // With false all marks go, even though the count is unchanged and 7 is still below it.
  EXPECT_TRUE(layout.SetEntryCount(256, false));
  EXPECT_EQ(layout.GetSelCount(), 0);
}

// The result is 0 for the current anchor and for an index out of range, otherwise 1. A 1 therefore
// does not prove a change: setting 5 again while 9 is the anchor gives 1 and leaves everything as
// it was. -1 clears the selection and the anchor.
TEST(PaletteLayout, SetCurSelRules) {
  CPaletteLayout layout;
  layout.SetEntryCount(16, false);
  EXPECT_EQ(layout.SetCurSel(-1), 0);  // -1 is already the anchor
  EXPECT_EQ(layout.SetCurSel(5), 1);
  EXPECT_EQ(layout.SetCurSel(5), 0);  // the anchor
  EXPECT_EQ(layout.SetCurSel(9), 1);
  EXPECT_EQ(layout.Anchor(), 9);
  EXPECT_EQ(layout.SetCurSel(5), 1);  // already selected, not the anchor: no change at all
  EXPECT_EQ(layout.Anchor(), 9);
  EXPECT_EQ(layout.GetSelCount(), 2);
  EXPECT_EQ(layout.SetCurSel(16), 0);  // beyond the entries shown
  EXPECT_EQ(layout.SetCurSel(300), 0);
  EXPECT_EQ(layout.SetCurSel(-5), 0);
  EXPECT_EQ(layout.GetSelCount(), 2);
  EXPECT_EQ(layout.SetCurSel(-1), 1);
  EXPECT_EQ(layout.GetSelCount(), 0);
  EXPECT_EQ(layout.Anchor(), -1);
}

TEST(PaletteLayout, GetSelItemsHonoursItsLimit) {
  CPaletteLayout layout;
  layout.SetEntryCount(64, false);
  for (int i : {40, 2, 17}) layout.SetCurSel(i);
  int items[3] = {-1, -1, -1};
  // Of the marks 2, 17 and 40 the lowest two are returned; the third slot keeps its -1, which
  // shows that nothing is written past the limit.
  EXPECT_EQ(layout.GetSelItems(2, items), 2);
  EXPECT_EQ(items[0], 2);
  EXPECT_EQ(items[1], 17);
  EXPECT_EQ(items[2], -1);
  EXPECT_EQ(layout.GetSelItems(0, items), 0);
  EXPECT_EQ(layout.GetSelItems(3, nullptr), 0);
}

}  // namespace
