/*
 * Checks rule functions that take plain numbers, flags or text and hand back a decision, so no
 * window or document is created. They cover the frame list's captions and Previous/Next choice,
 * the palette rebuild on a frame switch, the reading of a typed index, and the enabling of palette
 * commands. Apart from the caption test, the tests walk a table whose rows hold one input and its
 * expected results, so a new rule case is a new row.
 */
#include "quillet/app/editor/editor_rules.h"

#include <gtest/gtest.h>

namespace {
using namespace editor;

TEST(FrameList, ItemTextIsCutTo31CharactersWithThePrefix) {
  EXPECT_EQ(FrameItemText(2, "Frame"), "2: Frame");
  // A 40-character name overflows the limit: the prefix "12: " takes 4 of the 31 characters, which
  // leaves 27 for the name.
  QString name(40, QLatin1Char('n'));
  QString text = FrameItemText(12, name);
  EXPECT_EQ(text.size(), 31);
  EXPECT_TRUE(text.startsWith("12: nnn"));
}

TEST(FrameList, PreviousAndNextChooseAndEnable) {
  const struct {
    int selected, count, previous, next;
    bool prevOn, nextOn;
  } cases[] = {
      {-1, 5, 0, 4, false, false},  // nothing selected: Next selects the last item
      {0, 5, 0, 1, false, true},    // first item: Previous disabled
      {2, 5, 1, 3, true, true},    {3, 5, 2, 4, true, true}, {4, 5, 3, 4, true, false},  // last item: Next disabled
      {0, 1, 0, 0, false, false},                                                        // one item
  };
  for (const auto& c : cases) {
    // The chosen index is checked even where the button is disabled. With item 4 of 5 selected,
    // Next still gives 4, so the result stays inside the list.
    EXPECT_EQ(PreviousItem(c.selected, c.count), c.previous) << c.selected << "/" << c.count;
    EXPECT_EQ(NextItem(c.selected, c.count), c.next) << c.selected << "/" << c.count;
    EXPECT_EQ(PreviousEnabled(c.selected, c.count), c.prevOn) << c.selected << "/" << c.count;
    EXPECT_EQ(NextEnabled(c.selected, c.count), c.nextOn) << c.selected << "/" << c.count;
  }
}

TEST(FrameSwitch, PaletteIsKeptOnlyBetweenTwoGlobalPaletteFrames) {
  // A rebuild is skipped on one combination: not forced, something already shown, and both frames
  // without a local palette.
  const struct {
    bool force, haveShown, shownLocal, nextLocal, rebuild;
  } cases[] = {
      {false, true, false, false, false},  // global -> global: kept
      {true, true, false, false, true},    // forced
      {false, true, true, false, true},    // local -> global
      {false, true, false, true, true},    // global -> local
      {false, false, false, false, true},  // nothing shown yet
  };
  for (const auto& c : cases)
    EXPECT_EQ(NeedsPaletteRebuild(c.force, c.haveShown, c.shownLocal, c.nextLocal), c.rebuild)
        << c.force << c.haveShown << c.shownLocal << c.nextLocal;
}

TEST(IndexText, NumbersAboveTheLimitBecomeTheLimitAndOtherTextIsRefused) {
  const struct {
    const char* text;
    int max;
    bool valid;
    int value;
    bool replace;
  } cases[] = {
      // The similarity box (0..255).
      {"0", 255, true, 0, false},
      {"42", 255, true, 42, false},
      {" 255 ", 255, true, 255, false},
      {"300", 255, true, 255, true},
      {"99999999999999999999", 255, true, 255, true},
      {"", 255, false, 0, false},
      {"abc", 255, false, 0, false},
      {"-5", 255, false, 0, false},
      {"+5", 255, false, 0, false},
      {"1 2", 255, false, 0, false},
      {"\u0663", 255, false, 0, false},  // a digit of another script is not a number here
      // The transparent index of a 16-entry palette (0..15), and of a one-entry one.
      {"15", 15, true, 15, false},
      {"16", 15, true, 15, true},
      {"250", 15, true, 15, true},
      {"7", 0, true, 0, true},
      {"0", 0, true, 0, false},
  };
  for (const auto& c : cases) {
    // The text is decoded as UTF-8 because one row holds a non-ASCII digit, which must reach the
    // parser as a single character.
    const IndexInput in = ParseIndexText(QString::fromUtf8(c.text), c.max);
    EXPECT_EQ(in.valid, c.valid) << c.text << " / " << c.max;
    // For refused text the value and the replace flag are left unchecked, so callers should test
    // valid first.
    if (c.valid) {
      EXPECT_EQ(in.value, c.value) << c.text << " / " << c.max;
      EXPECT_EQ(in.replaceText, c.replace) << c.text << " / " << c.max;
    }
  }
}

TEST(PaletteCommands, FollowTheSelectionAndTheEntryCount) {
  const struct {
    int frames, selected, entries;
    bool saveLoad, replace, gradientSort, remove, add;
  } cases[] = {
      {0, 3, 16, false, false, false, false, false},
      {1, 0, 16, true, false, false, false, true},
      {1, 1, 16, true, true, false, true, true},
      {1, 2, 2, true, true, true, false, true},    // only two entries: none can go
      {1, 2, 256, true, true, true, true, false},  // full palette: nothing to add
  };
  for (const auto& c : cases) {
    // Without frames everything is off, even with 3 entries selected. Otherwise replace needs one
    // selected entry and gradientSort two, while add stops at 256 entries. Removal looks at what
    // would remain: 2 of 256 may go, 2 of 2 may not.
    PaletteCommands p = PaletteCommandRules(c.frames, c.selected, c.entries);
    EXPECT_EQ(p.saveLoad, c.saveLoad);
    EXPECT_EQ(p.replace, c.replace);
    EXPECT_EQ(p.gradientSort, c.gradientSort);
    EXPECT_EQ(p.remove, c.remove);
    EXPECT_EQ(p.add, c.add) << c.frames << " " << c.selected << " " << c.entries;
  }
}

}  // namespace
