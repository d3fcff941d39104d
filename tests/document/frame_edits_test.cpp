// The frame commands on a document: each changes frames, order or delays, swaps back and
// forth as its undo step, and what a save then writes is what the document holds.
#include "quillet/document/frame_edits.h"
#include "quillet/document/frame_ranges.h"
#include "tests/document/doc_support.h"

#include <functional>

namespace doctest {
namespace {

// Four 3 x 2 frames told apart by their pixels (every pixel of frame k is k), delays 10..40,
// disposals 0..3, frame 2 (pixel 2) with a local palette; a comment between frames 1 and 2.
void MakeFourFrames(CAGDoc& doc) {
  // Entry 7 is the largest, (210, 140, 70), so no component overflows its byte.
  platform::PALETTEENTRY entries[8] = {};
  for (int i = 0; i < 8; ++i) entries[i] = {uint8_t(i * 30), uint8_t(i * 20), uint8_t(i * 10), 0};
  ASSERT_TRUE(doc.AddHeader(8, 8, 8, 0, entries));
  for (int k = 1; k <= 4; ++k) {
    // Six pixels fill the 3 x 2 image. The left edge moves with k, so frame 4 covers columns 4 to
    // 6 and still fits the 8-pixel-wide screen.
    ASSERT_TRUE(doc.AddImage({.width = 3,
                              .height = 2,
                              .pixels = std::vector<uint8_t>(6, uint8_t(k)),
                              .left = k,
                              .delay = k * 10,
                              .disposal = k - 1,
                              .nameOrPath = QStringLiteral("f%1").arg(k)}));
    if (k == 1) {
      // Added while only frame 1 exists, so the comment falls between frames 1 and 2. It shows
      // whether a command that moves or removes frames leaves other nodes alone.
      ASSERT_TRUE(doc.AddComment(std::string("between"), -1, false));
    }
  }
  platform::PALETTEENTRY local[4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {10, 11, 12, 0}};
  // GetFrame counts from 0, so this is frame 2. Its pixel value 2 stays inside the four local
  // entries.
  ASSERT_TRUE(doc.GetFrame(1)->SetLocalPalette(4, local));
  // Building the document is not an edit: with the flag cleared here, a later IsModified can only
  // come from the command under test.
  doc.SetModifiedFlag(false);
}

// Each frame's signature pixel, its delay, disposal and whether it has a local palette.
struct Shown {
  // Parallel lists with one element per frame, in document order. Comparing them whole also
  // catches a wrong number of frames.
  std::vector<int> pixels, delays, disposals;
  std::vector<bool> local;
  bool operator==(const Shown&) const = default;
};

// One pixel is enough to identify a frame because MakeFourFrames fills each one with a single
// value.
Shown OfDocument(const CAGDoc& doc) {
  Shown s;
  for (const CGifNode* f : doc.FrameNodes()) {
    s.pixels.push_back(f->GetPixels()[0]);
    s.delays.push_back(f->GetDelay());
    s.disposals.push_back(f->GetDisposal());
    s.local.push_back(f->GetLocalPalette() != nullptr);
  }
  return s;
}

// Reads the saved file through giflib, so an error shared by the document's own reader and writer
// cannot hide. A file that giflib cannot read gives empty lists, which match no expected state
// here since each has at least one frame.
Shown OfFile(const QString& path) {
  Slurped file(path);
  Shown s;
  if (!file.gif) return s;
  for (int i = 0; i < file.gif->ImageCount; ++i) {
    const SavedImage& image = file.gif->SavedImages[i];
    GraphicsControlBlock gcb{};
    // The result is not checked: a frame without a graphics control extension reads as delay 0 and
    // disposal 0, and the comparison then decides.
    DGifSavedExtensionToGCB(file.gif, i, &gcb);
    s.pixels.push_back(image.RasterBits[0]);
    s.delays.push_back(gcb.DelayTime);
    s.disposals.push_back(gcb.DisposalMode);
    s.local.push_back(image.ImageDesc.ColorMap != nullptr);
  }
  return s;
}

// The state MakeFourFrames builds; each undo has to come back to exactly this, and so does each
// refused command.
const Shown kStart{{1, 2, 3, 4}, {10, 20, 30, 40}, {0, 1, 2, 3}, {false, true, false, false}};

// In the commands frames count from 0, ranges include both ends, and the last argument is the
// frame shown before the command. The expected lists name frames by pixel value, which counts from
// 1.
struct Case {
  const char* name;
  std::function<document::FrameEditResult(CAGDoc&)> command;
  Shown after;
  int shown;  // the frame to show after the command
};

using FrameEdits = DocTest;

// Each case runs the command, saves, undoes, redoes and saves again. The file is compared with the
// same expected state as the document, so an edit that changes only one of the two fails.
TEST_F(FrameEdits, EachCommandSwapsBackAndForthAndSavesWhatItShows) {
  const std::vector<Case> cases = {
      {"delete one",
       [](CAGDoc& d) {
         // The shown frame itself goes; pixel 3 moves into index 1, so the index to show stays 1.
         return document::DeleteFrames(d, {{1, 1}}, 1);
       },
       {{1, 3, 4}, {10, 30, 40}, {0, 2, 3}, {false, false, false}},
       1},
      {"delete two ranges",
       [](CAGDoc& d) {
         // Only index 1 survives. The shown frame 3 has no kept frame after it, so the new last
         // frame, index 0, is shown.
         return document::DeleteFrames(d, {{0, 0}, {2, 3}}, 3);
       },
       {{2}, {20}, {1}, {true}},
       0},
      {"duplicate the local-palette frame",
       [](CAGDoc& d) { return document::DuplicateFrame(d, 1, 0); },
       {{1, 2, 2, 3, 4}, {10, 20, 20, 30, 40}, {0, 1, 1, 2, 3}, {false, true, true, false, false}},
       2},
      {"duplicate two frames with the comment between them",
       [](CAGDoc& d) {
         // The copies go in as a block after the last source frame, at indexes 2 and 3. The
         // comment between the sources is not copied: the count of other nodes must still be 1
         // afterwards.
         return document::DuplicateFrames(d, {0, 1}, 1);
       },
       {{1, 2, 1, 2, 3, 4}, {10, 20, 10, 20, 30, 40}, {0, 1, 0, 1, 2, 3}, {false, true, false, true, false, false}},
       3},
      {"move first to last",
       [](CAGDoc& d) { return document::MoveFrame(d, 0, 3, 0); },
       {{2, 3, 4, 1}, {20, 30, 40, 10}, {1, 2, 3, 0}, {true, false, false, false}},
       3},
      {"move later one step",
       [](CAGDoc& d) { return document::MoveFrame(d, 2, 3, 2); },
       {{1, 2, 4, 3}, {10, 20, 40, 30}, {0, 1, 3, 2}, {false, true, false, false}},
       3},
      {"move a block to the end",
       [](CAGDoc& d) {
         // The target 2 is where the first frame of the block ends up once it has been taken out:
         // 3 4 remain, then 1 2 follow. The shown frame, second in the block, lands at 2 + 1 = 3.
         return document::MoveFrames(d, {0, 1}, 2, 1);
       },
       {{3, 4, 1, 2}, {30, 40, 10, 20}, {2, 3, 0, 1}, {false, false, false, true}},
       3},
      {"reverse all",
       [](CAGDoc& d) { return document::ReverseFrames(d, {}, 0); },
       {{4, 3, 2, 1}, {40, 30, 20, 10}, {3, 2, 1, 0}, {false, false, true, false}},
       3},
      {"reverse a range",
       [](CAGDoc& d) {
         // Within 1..3 a frame at i goes to 4 - i, so the shown frame 1 goes to 3 and takes its
         // delay, disposal and local palette with it.
         return document::ReverseFrames(d, {{1, 3}}, 1);
       },
       {{1, 4, 3, 2}, {10, 40, 30, 20}, {0, 3, 2, 1}, {false, false, false, true}},
       3},
      {"set delays",
       [](CAGDoc& d) {
         return document::SetFrameDelays(d, {{0, 1}}, {document::DelayChange::kSet, 7}, 0);
       },
       {{1, 2, 3, 4}, {7, 7, 30, 40}, {0, 1, 2, 3}, {false, true, false, false}},
       0},
      {"add to all, kept to 0",
       [](CAGDoc& d) {
         // An empty range list means every frame. 10 - 25 and 20 - 25 fall below zero and stop at
         // 0, while 30 and 40 become 5 and 15.
         return document::SetFrameDelays(d, {}, {document::DelayChange::kAdd, -25}, 2);
       },
       {{1, 2, 3, 4}, {0, 0, 5, 15}, {0, 1, 2, 3}, {false, true, false, false}},
       2},
      {"scale, kept to 65535",
       [](CAGDoc& d) {
         // 40 x 5000 is 200000, which does not fit the 16-bit delay field of a GIF, so it stops at
         // 65535.
         return document::SetFrameDelays(d, {{3, 3}}, {document::DelayChange::kScale, 0, 5000.0}, 0);
       },
       {{1, 2, 3, 4}, {10, 20, 30, 65535}, {0, 1, 2, 3}, {false, true, false, false}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAGDoc doc;
    MakeFourFrames(doc);
    document::FrameEditResult result = c.command(doc);
    // A command that was refused or changed nothing carries no edit, and the edit is dereferenced
    // below.
    ASSERT_TRUE(result.edit);
    EXPECT_EQ(result.frameToShow, c.shown);
    EXPECT_EQ(OfDocument(doc), c.after);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetNodeCount() - doc.GetFrameCount(), 1) << "the comment stays";

    const QString path = m_dir.filePath(QStringLiteral("after.gif"));
    doc.SetQuietSave(true);
    ASSERT_TRUE(doc.OnSaveDocument(path, document::DocSaveOptions{}));
    EXPECT_EQ(OfFile(path), c.after) << "the file holds what the document shows";

    // The edit holds the other state and exchanges it with the document's, so one object serves
    // undo and redo as long as the calls alternate.
    result.edit->SwapWith(doc);  // undo
    EXPECT_EQ(OfDocument(doc), kStart);
    EXPECT_EQ(doc.GetNode(2)->IsComment(), true) << "the comment is back between frames 1 and 2";
    EXPECT_EQ(result.edit->SwapWith(doc), c.shown);  // redo
    EXPECT_EQ(OfDocument(doc), c.after);
    // Overwrites the first save, so the redone state is checked in the file as well.
    ASSERT_TRUE(doc.OnSaveDocument(path, document::DocSaveOptions{}));
    EXPECT_EQ(OfFile(path), c.after);
  }
}

// All the refusals run on one document, so the single comparison after them covers each.
TEST_F(FrameEdits, RefusalsChangeNothing) {
  CAGDoc doc;
  MakeFourFrames(doc);
  EXPECT_EQ(document::DeleteFrames(doc, {{0, 3}}, 0).error, document::FrameEditError::kLastFrame);
  // Two ranges that together cover all four frames are refused like the single range above: what
  // counts is whether a frame would be left.
  EXPECT_EQ(document::DeleteFrames(doc, {{0, 1}, {2, 3}}, 0).error, document::FrameEditError::kLastFrame);
  EXPECT_EQ(document::DeleteFrames(doc, {{2, 4}}, 0).error, document::FrameEditError::kOutOfRange);
  EXPECT_EQ(document::DuplicateFrame(doc, 4, 0).error, document::FrameEditError::kOutOfRange);
  EXPECT_EQ(document::MoveFrame(doc, 0, -1, 0).error, document::FrameEditError::kOutOfRange);
  EXPECT_EQ(document::DuplicateFrames(doc, {3, 4}, 0).error, document::FrameEditError::kOutOfRange);
  // Two frames starting at 3 would need indexes 3 and 4; the last start that fits is 2.
  EXPECT_EQ(document::MoveFrames(doc, {2, 3}, 3, 0).error, document::FrameEditError::kOutOfRange)
      << "the block would run past the end";
  EXPECT_EQ(document::ReverseFrames(doc, {{3, 2}}, 0).error, document::FrameEditError::kOutOfRange);
  EXPECT_EQ(OfDocument(doc), kStart);
  EXPECT_FALSE(doc.IsModified());
  // Commands that change nothing make no step.
  EXPECT_FALSE(document::MoveFrame(doc, 2, 2, 0).edit);
  // The block already starts at 1.
  EXPECT_FALSE(document::MoveFrames(doc, {1, 2}, 1, 0).edit);
  EXPECT_FALSE(document::ReverseFrames(doc, {{1, 1}}, 0).edit);
  // Frame 0 already has delay 10, so setting it to 10 is no change.
  EXPECT_FALSE(document::SetFrameDelays(doc, {{0, 0}}, {document::DelayChange::kSet, 10}, 0).edit);

  CAGDoc empty;
  // A header without images: the missing frames are reported rather than a range error.
  ASSERT_TRUE(empty.AddHeader(8, 8, 2, 0, nullptr));
  EXPECT_EQ(document::DeleteFrames(empty, {{0, 0}}, 0).error, document::FrameEditError::kNoFrames);
}

// A kept frame moves down by the number of frames deleted before it: with 1..2 gone, index 3
// becomes 3 - 2 = 1.
TEST_F(FrameEdits, DeletingTheShownFrameShowsTheNextKeptOne) {
  struct {
    std::vector<document::FrameRange> ranges;
    int current, shown;
  } const cases[] = {
      {{{1, 2}}, 1, 1},  // frames 2-3 go: the old frame 4 is now frame 2
      {{{1, 2}}, 3, 1},  // a kept frame stays shown at its new place
      {{{2, 3}}, 3, 1},  // the last frames go: the new last one
      {{{0, 0}}, 0, 0},
  };
  for (const auto& c : cases) {
    CAGDoc doc;
    MakeFourFrames(doc);
    EXPECT_EQ(document::DeleteFrames(doc, c.ranges, c.current).frameToShow, c.shown) << c.current;
  }
}

// The text counts from 1 and the result from 0; a negative number counts back from the end. With
// 10 frames, -3 gives 10 - 3 = 7, and "-3 - -1" gives 7..9.
TEST(FrameRanges, ParsedFromOneAsTheEditorNumbers) {
  struct {
    const char* text;
    std::vector<document::FrameRange> ranges;  // empty: refused
    const char* errorPart;
  } const cases[] = {
      {"1", {{0, 0}}, ""},
      {"2-5,7,-1", {{1, 4}, {6, 6}, {9, 9}}, ""},
      {" -3 - -1 ", {{7, 9}}, ""},
      {"all", {{0, 9}}, ""},
      {"10", {{9, 9}}, ""},
      {"0", {}, "no frame 0"},
      {"11", {}, "10 frame(s)"},
      {"-11", {}, "10 frame(s)"},
      {"#0", {}, "counted from 0"},
      {"#2-5", {}, "counted from 0"},
      {"5-2", {}, "runs backwards"},
      {"2,,3", {}, "not a frame selection"},
      {"two", {}, "not a frame selection"},
      {"", {}, "not a frame selection"},
  };
  for (const auto& c : cases) {
    const auto ranges = document::ParseFrameRanges(QString::fromUtf8(c.text), 10);
    EXPECT_EQ(bool(ranges), !c.ranges.empty()) << c.text;
    if (ranges) EXPECT_EQ(*ranges, c.ranges) << c.text;
    else
      EXPECT_TRUE(ranges.error().contains(QString::fromUtf8(c.errorPart)))
          << c.text << ": " << ranges.error().toStdString();
  }
  const auto frame = document::ParseFrameNumber(QStringLiteral("-1"), 4);
  ASSERT_TRUE(frame);
  EXPECT_EQ(*frame, 3);
  EXPECT_FALSE(document::ParseFrameNumber(QStringLiteral("#1"), 4));
}

TEST(FrameRanges, DelayForms) {
  // A bare number sets the delay, a sign adds and x multiplies. Half of 7 is 3.5 and becomes 4; 3
  // - 5 stops at 0. The multiplication sign is spelled as UTF-8 bytes, its literal split because
  // the digit 2 would otherwise be read as part of the hex escape.
  struct {
    const char* text;
    bool ok;
    int from, to;  // what the change makes of `from`
  } const cases[] = {
      {"10", true, 3, 10},
      {"+2", true, 3, 5},
      {"-2", true, 3, 1},
      {"-5", true, 3, 0},
      {"x0.5", true, 7, 4},
      {"\xC3\x97"
       "2",
       true, 7, 14},
      {"X3", true, 0, 0},
      {"65536", false, 0, 0},
      {"x-1", false, 0, 0},
      {"fast", false, 0, 0},
      {"", false, 0, 0},
      {"+70000", false, 0, 0},
  };
  for (const auto& c : cases) {
    const auto change = document::ParseDelayChange(QString::fromUtf8(c.text));
    EXPECT_EQ(bool(change), c.ok) << c.text;
    if (!change) {
      EXPECT_FALSE(change.error().isEmpty());
    } else if (c.ok) {
      EXPECT_EQ(change->Apply(c.from), c.to) << c.text;
    }
  }
}

}  // namespace
}  // namespace doctest
