#include "tests/document/doc_support.h"

using namespace gifbytes;
using platform::PALETTEENTRY;

namespace {

testsupport::TestHookRegistrar g_strings(&quillet::InstallQuilletStrings);

// Four frames on a 4-colour global palette (black, red, green, blue): frame 2 has a local
// palette, frames 0 and 1 use transparent index 3.
class DocPaletteTest : public doctest::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    const std::vector<uint8_t> px = {0, 1, 2, 3};
    ASSERT_TRUE(m_doc.AddHeader(4, 1, 4, 0, m_old));
    for (int i = 0; i < 4; ++i)
      ASSERT_TRUE(m_doc.AddImage({.width = 4, .height = 1, .pixels = px, .transparent = i < 2 ? 3 : -1}));
    ASSERT_TRUE(m_doc.GetFrame(2)->SetLocalPalette(4, m_old));
    m_doc.RebuildPalette();
    m_doc.SetModifiedFlag(false);
  }
  std::vector<uint8_t> Pixels(int frame) const {
    const CGifNode* n = m_doc.GetFrame(frame);
    return std::vector<uint8_t>(n->GetPixels(), n->GetPixels() + 4);
  }

  const PALETTEENTRY m_old[4] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}};
  CAGDoc m_doc;
};

TEST_F(DocPaletteTest, GlobalUnchangedPrefixOnlyGrows) {
  m_doc.ApplyGlobalPalette(4, m_old, true, palette::SamePlaces(4));
  EXPECT_FALSE(m_doc.IsModified()) << "same colours, same count: nothing to do";
  const PALETTEENTRY grown[5] = {m_old[0], m_old[1], m_old[2], m_old[3], {9, 9, 9, 0}};
  m_doc.ApplyGlobalPalette(5, grown, true, palette::SamePlaces(5));
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_EQ(m_doc.GetHeader()->ColorCount(), 5);
  EXPECT_EQ(m_doc.GetDocPalette()->GetEntryCount(), 5);
  EXPECT_EQ(Pixels(1), (std::vector<uint8_t>{0, 1, 2, 3}));
}

TEST_F(DocPaletteTest, GlobalRemapFollowsTheOldColors) {
  // New order: blue, green, red, black, the entries moved as a sort moves them. With remap
  // every old index of every frame on the palette goes to its colour's new place; the
  // local-palette frame keeps its pixels.
  const PALETTEENTRY reversed[4] = {m_old[3], m_old[2], m_old[1], m_old[0]};
  palette::EntryPlaces places = palette::SamePlaces(4);
  for (int i = 0; i < 4; ++i) places[size_t(i)] = 3 - i;
  m_doc.ApplyGlobalPalette(4, reversed, true, places);
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_EQ(Pixels(0), (std::vector<uint8_t>{3, 2, 1, 0}));
  EXPECT_EQ(Pixels(1), (std::vector<uint8_t>{3, 2, 1, 0}));
  EXPECT_EQ(Pixels(2), (std::vector<uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(Pixels(3), (std::vector<uint8_t>{3, 2, 1, 0}));
  // The transparent index moves with its entry (blue, now entry 0).
  EXPECT_EQ(m_doc.GetFrame(0)->GetTransparentIndex(), 0);
  EXPECT_EQ(m_doc.GetFrame(1)->GetTransparentIndex(), 0);
}

TEST_F(DocPaletteTest, GlobalShrinkWithoutRemap) {
  // Two colours left (black, a dark blue): indices below 2 stay, the others go to the nearest.
  const PALETTEENTRY two[2] = {{0, 0, 0, 0}, {0, 0, 200, 0}};
  m_doc.ApplyGlobalPalette(2, two, false, palette::SamePlaces(2));
  EXPECT_EQ(m_doc.GetHeader()->ColorCount(), 2);
  EXPECT_EQ(Pixels(3), (std::vector<uint8_t>{0, 1, 0, 1})) << "green is nearest to black, blue to dark blue";
  // Transparent 3 is beyond the new count: its pixel takes the entry fewer opaque pixels land
  // on (1: only red), and red, still opaque, goes to black.
  for (int frame : {0, 1}) {
    EXPECT_EQ(Pixels(frame), (std::vector<uint8_t>{0, 0, 0, 1})) << frame;
    EXPECT_EQ(m_doc.GetFrame(frame)->GetTransparentIndex(), 1) << frame;
  }
}

TEST_F(DocPaletteTest, GlobalChangeWithoutRemapLeavesPixels) {
  const PALETTEENTRY other[4] = {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}, {4, 4, 4, 0}};
  m_doc.ApplyGlobalPalette(4, other, false, palette::SamePlaces(4));
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_EQ(m_doc.GetHeader()->GetPalette()->entries[2].peRed, 3);
  EXPECT_EQ(Pixels(1), (std::vector<uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(m_doc.GetFrame(1)->GetTransparentIndex(), 3);
}

TEST_F(DocPaletteTest, LocalPaletteOfTheCurrentFrame) {
  CGifNode* frame = m_doc.GetFrame(2);
  frame->SetTransparentIndex(3);
  const document::PaletteBlock old = *frame->GetLocalPalette();
  m_doc.ApplyLocalPalette(2, 4, m_old, &old, false, palette::SamePlaces(4));
  EXPECT_FALSE(m_doc.IsModified());
  const PALETTEENTRY smaller[3] = {m_old[2], m_old[1], m_old[0]};
  m_doc.ApplyLocalPalette(2, 3, smaller, &old, false, palette::SamePlaces(3));
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_EQ(frame->GetLocalPalette()->count, 3);
  EXPECT_EQ(frame->GetLocalPalette()->entries[0], m_old[2]);
  // Index 3 is gone: the transparent pixel takes entry 2 (each entry has one opaque pixel, the
  // highest wins), and the opaque pixel of index 2 goes to the nearest other entry.
  EXPECT_EQ(frame->GetTransparentIndex(), 2);
  EXPECT_EQ(Pixels(2), (std::vector<uint8_t>{0, 1, 0, 2}));
  EXPECT_EQ(Pixels(1), (std::vector<uint8_t>{0, 1, 2, 3})) << "the global frames keep theirs";
}

// Frames 0 and 1 have index 3, frame 2 (local palette) none, frame 3 none; a comment sits
// between frames 1 and 2 and is passed over.
TEST_F(DocPaletteTest, TransparentIndexToAllFramesSkipsLocalPalettesUnlessSwitchingOff) {
  ASSERT_TRUE(m_doc.AddComment(std::string("note"), 3, false));
  auto indices = [&] {
    std::vector<int> out;
    for (int f = 0; f < m_doc.GetFrameCount(); ++f) out.push_back(m_doc.GetFrame(f)->GetTransparentIndex());
    return out;
  };
  EXPECT_EQ(m_doc.ApplyTransparentIndexToAll(1), 1) << "the local-palette frame keeps its own";
  EXPECT_EQ(indices(), (std::vector<int>{1, 1, -1, 1}));
  EXPECT_TRUE(m_doc.IsModified());

  m_doc.GetFrame(2)->SetTransparentIndex(2);
  EXPECT_EQ(m_doc.ApplyTransparentIndexToAll(-1), 0);
  EXPECT_EQ(indices(), (std::vector<int>{-1, -1, -1, -1})) << "off means off everywhere";
  EXPECT_EQ(m_doc.GetFrame(0)->GetRememberedTransparentIndex(), 1) << "each frame remembers its index";
  EXPECT_EQ(m_doc.GetFrame(2)->GetRememberedTransparentIndex(), 2);
}

}  // namespace
