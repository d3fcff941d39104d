/*
 * Crops one frame of a document and checks both what the new frame carries over and what happens
 * when nothing can be cropped. Make fills the fixture's m_doc with a single frame, and the tests
 * pass that frame with a rectangle in frame coordinates to document::CropFrame. On success the
 * document lists the cropped node and the result owns the old one. Otherwise replaced is null and
 * the document keeps its node and its unmodified state.
 */
#include "quillet/document/crop_frame.h"

#include "quillet/base/messages.h"
#include "tests/document/doc_support.h"

namespace {

using doctest::DocTest;

// A 20 x 10 screen; frame "walk" 8 x 6 at (4, 2) whose pixel (x, y) is 10 * y + x, transparent
// index 5, delay 30, disposal 2, interlaced; optionally with a 3-colour local palette.
class CropFrameTest : public DocTest {
 protected:
  void Make(bool local) {
    // Pixel values run up to 10 * 5 + 7 = 57, well past these four entries. The tests compare
    // indices, not colours.
    platform::PALETTEENTRY global[4] = {};
    ASSERT_TRUE(m_doc.AddHeader(20, 10, 4, 0, global));
    std::vector<uint8_t> pixels(48);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) pixels[size_t(y * 8 + x)] = uint8_t(10 * y + x);
    ASSERT_TRUE(m_doc.AddImage({.width = 8,
                                .height = 6,
                                .pixels = pixels,
                                .left = 4,
                                .top = 2,
                                .interlaced = true,
                                .transparent = 5,
                                .delay = 30,
                                .disposal = 2,
                                .userInput = true,
                                .nameOrPath = "walk"}));
    if (local) {
      const platform::PALETTEENTRY colors[3] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
      ASSERT_TRUE(m_doc.GetFrame(0)->SetLocalPalette(3, colors));
    }
    // Clears what building the document left behind, so a later IsModified tells about the crop
    // alone.
    m_doc.SetModifiedFlag(false);
  }
  CAGDoc m_doc;
};

TEST_F(CropFrameTest, KeepsThePartInsideTheFrameAndEverythingElseOfIt) {
  for (bool local : {false, true}) {
    SCOPED_TRACE(local ? "local palette" : "global palette");
    // The second pass reuses m_doc. Without emptying it, frame 0 would still be the first pass's
    // cropped frame.
    m_doc.DeleteContents();
    Make(local);
    CGifNode* old = m_doc.GetFrame(0);
    // Frame coordinates (5, 3) .. (10, 8): partly outside, cut to (5, 3) .. (8, 6).
    std::unique_ptr<CGifNode> replaced = document::CropFrame(m_doc, old, QRect(5, 3, 5, 5)).replaced;
    // The result owns the old node, so old stays valid for the palette comparison further down.
    ASSERT_EQ(replaced.get(), old);
    const CGifNode* now = m_doc.GetFrame(0);
    // The cut's corner (5, 3) plus the frame's own offset (4, 2) gives (9, 5).
    EXPECT_EQ(now->GetFrameRect(), QRect(9, 5, 3, 3)) << "offset is the cut's corner in the screen";
    const std::vector<uint8_t> kept(now->GetPixels(), now->GetPixels() + 9);
    // The first kept pixel is 10 * 3 + 5 = 35, the last 10 * 5 + 7 = 57.
    EXPECT_EQ(kept, (std::vector<uint8_t>{35, 36, 37, 45, 46, 47, 55, 56, 57}));
    EXPECT_EQ(now->GetName(), "Crop of walk");
    EXPECT_EQ(now->GetTransparentIndex(), 5);
    EXPECT_EQ(now->GetDelay(), 30);
    EXPECT_EQ(now->GetDisposal(), 2);
    EXPECT_TRUE(now->IsInterlaced());
    EXPECT_TRUE(now->GetUserInput());
    EXPECT_EQ(now->GetSourcePath(), nullptr);
    ASSERT_EQ(now->GetLocalPalette() != nullptr, local);
    if (local) {
      EXPECT_EQ(now->GetLocalPalette()->count, 3);
      EXPECT_EQ(now->GetLocalPalette()->entries[2].peBlue, 9);
      EXPECT_NE(now->GetLocalPalette(), old->GetLocalPalette()) << "a copy";
    }
    EXPECT_TRUE(m_doc.IsModified());
  }
}

TEST_F(CropFrameTest, NothingLeftOrNoNodeChangesNothing) {
  Make(false);
  CGifNode* old = m_doc.GetFrame(0);
  // The frame's columns are 0 to 7, so x = 8 is the first one outside.
  EXPECT_EQ(document::CropFrame(m_doc, old, QRect(8, 0, 4, 4)).replaced, nullptr) << "wholly right of the frame";
  EXPECT_EQ(document::CropFrame(m_doc, old, QRect(2, 2, 0, 3)).replaced, nullptr) << "no width";
  m_doc.SetCropAllocFail(true);
  m_modal.ExpectMessage(win::IDOK, "Unable to add images.");  // without an owner: two plain boxes
  m_modal.ExpectMessage(win::IDOK, "not enough memory");
  // This rectangle lies inside the frame, so the failure can come from the allocation alone.
  // CropFrame returns it, and ShowFailure puts up the boxes.
  document::CropResult failed = document::CropFrame(m_doc, old, QRect(0, 0, 2, 2));
  ASSERT_TRUE(failed.failure);
  ShowFailure(nullptr, *failed.failure);
  EXPECT_EQ(failed.replaced, nullptr);
  m_doc.SetCropAllocFail(false);
  EXPECT_EQ(m_doc.GetFrame(0), old);
  EXPECT_FALSE(m_doc.IsModified());
}

}  // namespace
