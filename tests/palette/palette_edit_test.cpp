#include "quillet/palette/palette_edit.h"

#include <gtest/gtest.h>

using platform::PALETTEENTRY;

namespace {

palette::Entries Make(std::initializer_list<PALETTEENTRY> colors) {
  palette::Entries e{};
  std::copy(colors.begin(), colors.end(), e.begin());
  return e;
}
const PALETTEENTRY kBlack{0, 0, 0, 0}, kRed{255, 0, 0, 0}, kGreen{0, 255, 0, 0}, kBlue{0, 0, 255, 0},
    kWhite{255, 255, 255, 0}, kDarkRed{200, 0, 0, 0};

std::vector<uint8_t> Mapped(std::vector<uint8_t> pixels, const palette::IndexMap& map) {
  palette::ApplyIndexMap(pixels.data(), pixels.size(), map);
  return pixels;
}

}  // namespace

TEST(ComparePalettes, TellsNothingGrownAndChangedApart) {
  const palette::Entries four = Make({kBlack, kRed, kGreen, kBlue});
  palette::Entries recolored = four;
  recolored[2] = kWhite;
  palette::Entries flagsOnly = four;
  flagsOnly[1].peFlags = 4;  // flags are not a colour
  struct Case {
    const palette::Entries& after;
    int afterCount;
    palette::Change expected;
  } cases[] = {
      {four, 4, palette::Change::None},         {flagsOnly, 4, palette::Change::None},
      {four, 6, palette::Change::Grown},        {recolored, 4, palette::Change::Changed},
      {recolored, 6, palette::Change::Changed}, {four, 3, palette::Change::Changed},
  };
  for (const Case& c : cases)
    EXPECT_EQ(palette::ComparePalettes(four, 4, c.after, c.afterCount), c.expected) << c.afterCount;
}

TEST(BuildIndexMap, RemapShrinkAndTheCopiesOfEntryZero) {
  const palette::Entries before = Make({kBlack, kRed, kGreen, kBlue});
  // Entry 1 deleted: [black, green, blue], storage behind the count filled with black.
  palette::Entries after = Make({kBlack, kGreen, kBlue, kBlue});
  palette::FillStorageWithFirst(after, 3);
  EXPECT_EQ(after[3], kBlack);
  EXPECT_EQ(after[255], kBlack);
  const std::vector<uint8_t> pixels = {0, 1, 2, 3, 200};

  // Without remap the numbers stay below the count; 3 goes to the nearest (blue, 2); indices at
  // or above the old count index nothing and become 0.
  EXPECT_EQ(Mapped(pixels, palette::BuildIndexMap(before, 4, after, 3, false)), (std::vector<uint8_t>{0, 1, 2, 2, 0}));
  // With remap every pixel follows its colour: red is equally far from black, green and blue,
  // and the lowest index wins.
  EXPECT_EQ(Mapped(pixels, palette::BuildIndexMap(before, 4, after, 3, true)), (std::vector<uint8_t>{0, 0, 1, 2, 0}));
}

TEST(BuildIndexMap, TwoOldColorsToOneNewEntry) {
  const palette::Entries before = Make({kWhite, kRed, kDarkRed, kBlue});
  palette::Entries after = Make({kWhite, kRed, kBlue});
  palette::FillStorageWithFirst(after, 3);
  const palette::IndexMap map = palette::BuildIndexMap(before, 4, after, 3, true);
  EXPECT_EQ(map[1], 1);
  EXPECT_EQ(map[2], 1);  // dark red and red both end at red
  EXPECT_EQ(map[3], 2);
}

// No pixel changes between transparent and opaque, whatever the command did to the entries:
// each case is one frame (pixels 0..beforeCount-1, one of each) with its transparent index.
TEST(BuildFrameMap, TransparentStaysTransparentAndOpaqueStaysOpaque) {
  struct Case {
    const char* what;
    palette::Entries before;
    int beforeCount;
    palette::Entries after;
    int afterCount;
    palette::EntryPlaces places;
    bool remap;
    int transparent;
    std::vector<uint8_t> expected;  // the pixels 0, 1, 2, ... afterwards
    int expectedTransparent;
  };
  auto placed = [](std::initializer_list<int> list) {
    palette::EntryPlaces p = palette::SamePlaces(0);
    std::copy(list.begin(), list.end(), p.begin());
    return p;
  };
  const palette::Entries duplicates = Make({kBlack, kWhite, kRed, kWhite});
  const palette::Entries redGone = Make({kBlack, kWhite, kWhite});
  const Case cases[] = {
      // Delete red from [black, white, red, white(transparent)]: the nearest colour alone would
      // send the transparent white to the opaque white at 1.
      {"delete, remap", duplicates, 4, redGone, 3, placed({0, 1, -1, 2}), true, 3, {0, 1, 0, 2}, 2},
      {"delete, no remap", duplicates, 4, redGone, 3, placed({0, 1, -1, 2}), false, 3, {0, 1, 0, 2}, 2},
      // The transparent white is the lower one: the opaque white may not join it.
      {"delete, transparent first", duplicates, 4, redGone, 3, placed({0, 1, -1, 2}), true, 1, {0, 1, 0, 2}, 1},
      // Sort puts the transparent black first; both whites stay opaque at 1.
      {"sort",
       Make({kWhite, kBlack, kWhite}),
       3,
       Make({kBlack, kWhite, kWhite}),
       3,
       placed({1, 0, 2}),
       true,
       1,
       {1, 0, 1},
       0},
      // Replace makes the transparent entry the colour of an opaque one: it stays where it is.
      {"replace",
       Make({kBlack, kWhite, kRed}),
       3,
       Make({kBlack, kWhite, kWhite}),
       3,
       palette::SamePlaces(3),
       true,
       2,
       {0, 1, 2},
       2},
      // The transparent entry itself deleted: its pixels take the entry fewest opaque pixels land
      // on (the highest on ties), and the opaque pixels that were there go to the nearest other.
      {"transparent deleted",
       Make({kBlack, kRed, kGreen, kBlue}),
       4,
       Make({kBlack, kRed, kGreen}),
       3,
       placed({0, 1, 2, -1}),
       true,
       3,
       {0, 1, 0, 2},
       2},
      // Without transparency the frame map is the palette's.
      {"no transparency", duplicates, 4, redGone, 3, placed({0, 1, -1, 2}), true, -1, {0, 1, 0, 1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    palette::Entries after = c.after;
    palette::FillStorageWithFirst(after, c.afterCount);
    std::vector<uint8_t> pixels(size_t(c.beforeCount));
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i);
    const palette::FrameMap frame = palette::BuildFrameMap(c.before, c.beforeCount, after, c.afterCount, c.remap,
                                                           c.places, c.transparent, pixels.data(), pixels.size());
    EXPECT_EQ(Mapped(pixels, frame.map), c.expected);
    EXPECT_EQ(frame.transparent, c.expectedTransparent);
  }
}

TEST(DeleteEntries, TellsWhereEveryEntryWent) {
  palette::Entries entries = Make({kBlack, kRed, kGreen, kBlue, kWhite});
  palette::EntryPlaces places;
  ASSERT_EQ(palette::DeleteEntries(entries, 5, {1, 3}, &places), 3);
  EXPECT_EQ(std::vector<int>(places.begin(), places.begin() + 6), (std::vector<int>{0, -1, 1, -1, 2, -1}));
}

TEST(DeleteEntries, PacksAndKeepsAtLeastTwo) {
  struct Case {
    std::vector<int> selected;
    int expectedCount;
    std::vector<PALETTEENTRY> expectedFront;
  } cases[] = {
      {{1}, 3, {kBlack, kGreen, kBlue}},      {{0, 3}, 2, {kRed, kGreen}},
      {{1, 2, 3}, 2, {kBlack, kBlue}},     // only the first two of three go
      {{0, 1, 2, 3}, 2, {kGreen, kBlue}},  // everything selected: two remain
      {{}, 4, {kBlack, kRed, kGreen, kBlue}},
  };
  for (const Case& c : cases) {
    palette::Entries e = Make({kBlack, kRed, kGreen, kBlue, kWhite});
    EXPECT_EQ(palette::DeleteEntries(e, 4, c.selected), c.expectedCount);
    for (size_t i = 0; i < c.expectedFront.size(); ++i) EXPECT_EQ(e[i], c.expectedFront[i]) << i;
    EXPECT_EQ(e[4], kWhite);  // storage behind the count is not touched
  }
  palette::Entries two = Make({kBlack, kRed});
  EXPECT_EQ(palette::DeleteEntries(two, 2, {0}), 2);
}

TEST(AddCount, OffersTheFreeEntries) {
  EXPECT_EQ(palette::FreeEntries(250), 6);
  EXPECT_EQ(palette::AddStart(250), 3);
  struct Case {
    const char* text;
    int expected;
  } cases[] = {{"3", 3}, {"6", 6}, {" 1 ", 1}, {"7", -1}, {"0", -1}, {"-2", -1}, {"abc", -1}, {"", -1}, {"2x", -1}};
  for (const Case& c : cases) EXPECT_EQ(palette::ParseAddCount(c.text, 6), c.expected) << c.text;
}

TEST(ChooseLoad, EightRows) {
  using B = palette::LoadChoice;
  using M = palette::LoadMode;
  struct Case {
    bool partial, room, enough;
    B::Box box;
    bool shortText;
    int text;
    M ifOk, ifNo;
  } cases[] = {
      {false, false, false, B::Message, true, 22149, M::Nothing, M::Nothing},
      {false, false, true, B::None, false, 0, M::Replace, M::Nothing},
      {false, true, false, B::Message, true, 22150, M::Add, M::Nothing},
      {false, true, true, B::Question, false, 22151, M::Add, M::Replace},
      {true, false, false, B::Message, true, 22152, M::Merge, M::Nothing},
      {true, false, true, B::Question, false, 22153, M::Merge, M::Replace},
      {true, true, false, B::Question, true, 22154, M::Merge, M::Add},
      {true, true, true, B::Question, false, 22151, M::Add, M::Replace},
  };
  for (const Case& c : cases) {
    const palette::LoadChoice got = palette::ChooseLoad(c.partial, c.room, c.enough);
    SCOPED_TRACE(testing::Message() << c.partial << c.room << c.enough);
    EXPECT_EQ(got.box, c.box);
    EXPECT_EQ(got.withShortFileText, c.shortText);
    EXPECT_EQ(got.textId, c.text);
    EXPECT_EQ(got.ifOk, c.ifOk);
    EXPECT_EQ(got.ifNo, c.ifNo);
  }
}

TEST(ApplyLoad, ReplaceMergeAdd) {
  std::vector<PALETTEENTRY> file(200);
  for (int i = 0; i < 200; ++i) file[size_t(i)] = {uint8_t(i), 1, 2, 0};
  palette::Entries e{};
  for (int i = 0; i < 256; ++i) e[size_t(i)] = {9, 9, uint8_t(i), 0};

  palette::Entries added = e;
  EXPECT_EQ(palette::ApplyLoad(palette::LoadMode::Add, added, 100, {}, file), 256);
  EXPECT_EQ(added[99], e[99]);
  EXPECT_EQ(added[100], file[0]);
  EXPECT_EQ(added[255], file[155]);  // the first 156 file colours appended

  palette::Entries merged = e;
  EXPECT_EQ(palette::ApplyLoad(palette::LoadMode::Merge, merged, 100, {3, 5, 8, 40},
                               std::vector(file.begin(), file.begin() + 16)),
            100);
  for (int i = 0; i < 100; ++i) {
    const int k = i == 3 ? 0 : i == 5 ? 1 : i == 8 ? 2 : i == 40 ? 3 : -1;
    EXPECT_EQ(merged[size_t(i)], k < 0 ? e[size_t(i)] : file[size_t(k)]) << i;
  }
  palette::Entries fewer = e;  // more selected entries than file colours: the rest stay
  EXPECT_EQ(palette::ApplyLoad(palette::LoadMode::Merge, fewer, 100, {1, 2, 3}, {file[0], file[1]}), 100);
  EXPECT_EQ(fewer[3], e[3]);

  palette::Entries replaced = e;
  EXPECT_EQ(palette::ApplyLoad(palette::LoadMode::Replace, replaced, 256, {}, {file[7], file[8]}), 2);
  EXPECT_EQ(replaced[0], file[7]);
  EXPECT_EQ(replaced[1], file[8]);
}

TEST(PaletteFileBlock, SelectionOrAll) {
  const palette::Entries e = Make({kBlack, kRed, kGreen, kBlue});
  const std::vector<uint8_t> all = palette::PaletteFileBlock(e, 4, {1, 3}, false);
  ASSERT_EQ(all.size(), 4u + 16u);
  EXPECT_EQ(all[2], 4);
  const std::vector<uint8_t> some = palette::PaletteFileBlock(e, 4, {1, 3}, true);
  ASSERT_EQ(some.size(), 4u + 8u);
  EXPECT_EQ(some[0] | (some[1] << 8), 0x300);
  EXPECT_EQ(some[2], 2);
  EXPECT_EQ(some[4], 255);      // red first
  EXPECT_EQ(some[8 + 2], 255);  // then blue
}
