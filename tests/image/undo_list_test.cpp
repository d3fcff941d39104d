/*
 * Drives CUndoList with a fake canvas and host and checks that undo and redo bring back exact
 * pixels, values, nodes and frame order. A pixel test edits the canvas first and then records the
 * images before and after, which go to a temporary file; crop and frame steps hand over objects
 * that the list owns. Undo gives the old state back to the canvas or the host, switching frames
 * first where a pixel step needs it. Recording after an undo drops the redo steps and reuses their
 * slots. Later tests inject file faults or shrink the store to see which steps survive.
 */
#include "quillet/image/undo_list.h"

#include "quillet/document/ag_doc.h"
#include "quillet/image/frame_properties.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/image/fake_frame.h"
#include "tests/support/scripted_modal.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

using imagetest::FakeFrame;
using imagetest::FakeHost;

// The failure tests match message texts, so the string installer is registered during static
// initialisation, before any test runs.
static testsupport::TestHookRegistrar reg(&quillet::InstallQuilletStrings);

namespace {

// Starts from a zeroed 8 × 6 canvas and a freshly reset list, so recorded steps fill slots from 0.
class UndoListTest : public ::testing::Test {
 protected:
  FakeFrame frame{8, 6, 0};
  FakeHost host;
  // Keep this after frame and host: it is built from their addresses, and reverse destruction
  // order lets it go first.
  CUndoList list{&host, &frame};

  void SetUp() override {
    host.canvas = &frame;
    ASSERT_TRUE(list.ResetUndo());
  }

  // A pen step that sets the pixels of rect to value (as the tool would have done first).
  bool Paint(const PixelBox& rect, uint8_t value, int kind = quillet::UNDO_PEN) {
    std::vector<uint8_t> before = frame.pixels;
    for (int y = rect.top; y < rect.bottom; ++y)
      for (int x = rect.left; x < rect.right; ++x) frame.at(x, y) = value;
    // The step is given raw pointers to two full-frame images, so it must be recorded while both
    // are alive. Only the rectangle is stored, one byte per pixel and image: 4 × 2 pixels take 2 ×
    // 8 = 16 bytes.
    image::PixelStep step{kind, rect, before.data(), frame.pixels.data(), frame.width, frame.height, 0, value};
    return testsupport::Shown(list.RecordStep(step));
  }
};

}  // namespace

TEST_F(UndoListTest, UndoFileLivesInTheTemporaryFolderUntilTheListIsDropped) {
  const QString name = list.FileName();
  EXPECT_TRUE(QFileInfo(name).fileName().startsWith("fdu")) << name.toStdString();
  EXPECT_TRUE(QFile::exists(name));
  ASSERT_TRUE(list.ResetUndo());
  EXPECT_FALSE(QFile::exists(name)) << "the old file stays behind";
  const QString second = list.FileName();
  list.DeleteList();
  EXPECT_FALSE(QFile::exists(second));
  EXPECT_FALSE(list.IsUndoAvailable());
}

TEST_F(UndoListTest, UndoAndRedoRestoreExactPixelsForEveryPixelKind) {
  // Some texture, so that a block read at the wrong place or stride shows.
  for (size_t i = 0; i < frame.pixels.size(); ++i) frame.pixels[i] = uint8_t(i * 7);
  // The eraser row spans the full width and the two fills reach the bottom edge, so a wrong bound
  // or a stride taken from the rectangle would show.
  const struct {
    int kind;
    PixelBox rect;
  } cases[] = {
      {quillet::UNDO_PEN, {1, 1, 4, 3}},
      {quillet::UNDO_ERASER, {0, 0, 8, 1}},
      {quillet::UNDO_SELECT_FILL, {5, 2, 8, 6}},
      {quillet::UNDO_FILL, {2, 4, 6, 6}},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> before = frame.pixels;
    ASSERT_TRUE(Paint(c.rect, 200, c.kind));
    const std::vector<uint8_t> after = frame.pixels;
    ASSERT_TRUE(list.Undo());
    EXPECT_EQ(frame.pixels, before) << "undo of kind " << c.kind;
    ASSERT_TRUE(list.Redo());
    EXPECT_EQ(frame.pixels, after) << "redo of kind " << c.kind;
  }
  // Back through all four.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(list.Undo());
  for (size_t i = 0; i < frame.pixels.size(); ++i) ASSERT_EQ(frame.pixels[i], uint8_t(i * 7)) << i;
  EXPECT_FALSE(list.IsUndoAvailable());
  EXPECT_TRUE(list.IsRedoAvailable());
  // Four undos and four redos in the loop plus four undos at the end make 12; recording may add
  // more, hence a minimum.
  EXPECT_GE(host.modified, 12);
}

// Step 201 wraps into slot 0, where step 1 was, so the next slot to fill and the oldest step are
// both 1. Equal positions therefore mean a full ring here, not an empty one, and availability has
// to be asked for separately.
TEST_F(UndoListTest, RingKeepsTheNewest200Steps) {
  for (int k = 1; k <= 201; ++k) ASSERT_TRUE(Paint({0, 0, 1, 1}, uint8_t(k)));
  EXPECT_EQ(list.Top(), 1);
  EXPECT_EQ(list.Oldest(), 1);
  int undone = 0;
  while (list.IsUndoAvailable()) {
    ASSERT_TRUE(list.Undo());
    ++undone;
  }
  EXPECT_EQ(undone, 200);
  EXPECT_EQ(frame.at(0, 0), 1) << "the state before step 2; step 1 was dropped";
  EXPECT_FALSE(testsupport::Shown(list.Undo()));
  int redone = 0;
  while (list.IsRedoAvailable()) {
    ASSERT_TRUE(list.Redo());
    ++redone;
  }
  EXPECT_EQ(redone, 200);
  EXPECT_EQ(frame.at(0, 0), 201);
}

// Each 4 × 4 step stores 16 bytes before and 16 after. The undone second step keeps its data for
// redo until the third paint takes over slot 1 and the same file position, so the write position
// ends 32 bytes past it.
TEST_F(UndoListTest, NewStepDiscardsRedoAndReusesItsFileSpace) {
  ASSERT_TRUE(Paint({0, 0, 4, 4}, 1));
  ASSERT_TRUE(Paint({0, 0, 4, 4}, 2));
  const int64_t endOfFirst = list.Record(1).BeforePosition();
  ASSERT_TRUE(list.Undo());
  EXPECT_TRUE(list.IsRedoAvailable());
  ASSERT_TRUE(Paint({4, 2, 8, 6}, 3));
  EXPECT_FALSE(list.IsRedoAvailable());
  EXPECT_FALSE(list.Redo());
  EXPECT_EQ(list.Record(1).BeforePosition(), endOfFirst) << "the new step's data starts where the discarded one's did";
  EXPECT_EQ(list.WritePosition(), endOfFirst + 2 * 16);
  EXPECT_EQ(QFileInfo(list.FileName()).size(), endOfFirst + 2 * 16) << "the file grew past the reused space";

  ASSERT_TRUE(list.Undo());
  // Pixel (5, 3) lies only in the new rectangle and (1, 1) only in the first, which tells the two
  // steps apart.
  EXPECT_EQ(frame.at(5, 3), 0);
  EXPECT_EQ(frame.at(1, 1), 1);
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(frame.at(1, 1), 0);
}

// A step remembers the frame that was current when it was recorded, and undo returns there before
// it writes pixels.
TEST_F(UndoListTest, StepOfAnotherFrameSwitchesToItFirst) {
  host.current = 3;
  host.frames[1] = std::vector<uint8_t>(frame.pixels.size(), 55);
  ASSERT_TRUE(Paint({0, 0, 2, 2}, 9));
  host.SwitchToFrame(1);
  // Forgets the switch the test made itself, so only those caused by Undo are counted.
  host.switches.clear();
  ASSERT_TRUE(list.Undo());
  ASSERT_EQ(host.switches, std::vector<int>{3});
  EXPECT_EQ(frame.at(0, 0), 0) << "undone on frame 3";
  EXPECT_EQ(host.frames[1], std::vector<uint8_t>(frame.pixels.size(), 55)) << "frame 1 untouched";

  // Single-entry lists record -1 and never switch.
  host.current = -1;
  host.frames.clear();
  ASSERT_TRUE(list.ResetUndo());
  ASSERT_TRUE(Paint({0, 0, 1, 1}, 4));
  EXPECT_EQ(list.Record(0).Frame(), -1);
  host.switches.clear();
  ASSERT_TRUE(list.Undo());
  EXPECT_TRUE(host.switches.empty());
}

// Value steps are recorded with the old values alone, before the change, while pixel steps come
// after the edit with both images. Undo exchanges the stored values with the host's current ones,
// and that exchange is what gives redo its data.
TEST_F(UndoListTest, ValueStepsSwapWithTheCurrentValues) {
  host.props = {2, 5, 6, 40, 0, 3};
  const document::FrameProperties set{1, 0, 0, 10, 1, 0};
  ASSERT_TRUE(list.RecordStep(image::PropertiesStep{host.props}));
  host.props = set;  // what the dialog applied
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(host.props, (document::FrameProperties{2, 5, 6, 40, 0, 3}));
  ASSERT_TRUE(list.Redo());
  EXPECT_EQ(host.props, set);

  host.transparent = -1;
  // The step records "off", which the fake host shows as -1. Undo exchanges it with the current 7,
  // so redo can bring 7 back.
  ASSERT_TRUE(list.RecordStep(image::TransparencyStep{false, 0}));
  host.transparent = 7;  // the box was checked
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(host.transparent, -1);
  ASSERT_TRUE(list.Redo());
  EXPECT_EQ(host.transparent, 7);

  ASSERT_TRUE(list.RecordStep(image::TransparentIndexStep{.picked = false, .index = 7}));
  host.transparent = 12;
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(host.transparent, 7);
  ASSERT_TRUE(list.Redo());
  EXPECT_EQ(host.transparent, 12);
}

// The list holds whichever node is not in use: the uncropped one after recording or redo, the
// cropped one after undo.
TEST_F(UndoListTest, CropStepOwnsTheReplacedNodeUntilItsSlotIsReused) {
  auto uncropped = std::make_unique<CGifNode>();
  auto cropped = std::make_unique<CGifNode>();
  CGifNode* uncroppedPtr = uncropped.get();
  CGifNode* croppedPtr = cropped.get();
  host.currentNode = std::move(cropped);
  ASSERT_TRUE(list.RecordStep(std::move(uncropped)));
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(host.currentNode.get(), uncroppedPtr) << "undo shows the uncropped frame";
  EXPECT_EQ(list.CropNode(0), croppedPtr);
  ASSERT_TRUE(list.Redo());
  EXPECT_EQ(host.currentNode.get(), croppedPtr);
  EXPECT_EQ(list.CropNode(0), uncroppedPtr) << "still held after redo";

  // Undo turns the crop into a redo step, so the next paint overwrites its slot and lets the
  // cropped node go; croppedPtr must not be followed after that.
  ASSERT_TRUE(list.Undo());
  ASSERT_TRUE(Paint({0, 0, 1, 1}, 5));  // reuses slot 0
  EXPECT_EQ(list.CropNode(0), nullptr);
}

TEST_F(UndoListTest, FrameStepsSwapTheDocumentInOrderWithTheOtherSteps) {
  CAGDoc doc;
  ASSERT_TRUE(doc.AddHeader(8, 6, 2, 0, nullptr));
  for (int k = 0; k < 3; ++k)
    ASSERT_TRUE(doc.AddImage({.width = 1, .height = 1, .pixels = {uint8_t(k)}, .delay = 10, .disposal = 1}));
  host.doc = &doc;
  host.current = 2;
  // Reads the frame sequence through the single pixel of each frame, set to 0, 1 and 2 above.
  auto order = [&] {
    std::vector<int> pixels;
    for (const CGifNode* f : doc.FrameNodes()) pixels.push_back(f->GetPixels()[0]);
    return pixels;
  };

  // Deleting frame 0 leaves 1, 2 and reversing gives 2, 1. The document has already changed when
  // the edit is recorded; the list takes ownership of it to swap it back later.
  document::FrameEditResult deleted = document::DeleteFrames(doc, {{0, 0}}, 2);
  ASSERT_TRUE(list.RecordStep(std::move(deleted.edit)));
  document::FrameEditResult reversed = document::ReverseFrames(doc, {}, 1);
  ASSERT_TRUE(list.RecordStep(std::move(reversed.edit)));
  ASSERT_TRUE(Paint({0, 0, 1, 1}, 9));
  ASSERT_EQ(order(), (std::vector<int>{2, 1}));

  ASSERT_TRUE(list.Undo());  // the paint
  ASSERT_TRUE(list.Undo());  // the reverse
  EXPECT_EQ(order(), (std::vector<int>{1, 2}));
  ASSERT_TRUE(list.Undo());  // the delete: the first frame comes back
  EXPECT_EQ(order(), (std::vector<int>{0, 1, 2}));
  // Undoing the reverse shows frame 1 and undoing the delete shows frame 2, the last arguments
  // passed when the edits were made.
  EXPECT_EQ(host.shown, (std::vector<int>{1, 2})) << "each step names the frame to show";
  EXPECT_TRUE(host.switches.empty()) << "a frame step never switches to its old frame number first";
  ASSERT_TRUE(list.Redo());
  ASSERT_TRUE(list.Redo());
  EXPECT_EQ(order(), (std::vector<int>{2, 1}));
  EXPECT_NE(list.FrameEditAt(0), nullptr);

  // A new step at slot 1 releases the reverse step; the delete step keeps its node.
  ASSERT_TRUE(list.Undo());
  ASSERT_TRUE(Paint({0, 0, 1, 1}, 4));
  EXPECT_EQ(list.FrameEditAt(1), nullptr);
  EXPECT_NE(list.FrameEditAt(0), nullptr);
  list.DeleteList();
  EXPECT_EQ(list.FrameEditAt(0), nullptr);
}

// A failed write adds no step but cannot take back the edit, which Paint has already made. A
// failed read differs: Undo reports failure, yet the position has moved from 1 to 0.
TEST_F(UndoListTest, FailuresReportAndKeepTheList) {
  testsupport::ScriptedModal modal;
  ASSERT_TRUE(Paint({0, 0, 2, 2}, 1));
  list.SetFileFaults({.failWrites = true});
  modal.ExpectMessage(1, "Unable to add this operation to the Undo list.");
  modal.ExpectMessage(1, "could not be written");  // without an owner window the second line comes apart
  EXPECT_FALSE(Paint({0, 0, 2, 2}, 2));
  list.SetFileFaults({});
  EXPECT_EQ(list.Top(), 1) << "no step added";
  EXPECT_EQ(frame.at(0, 0), 2) << "the edit itself stays";

  list.SetFileFaults({.failReads = true});
  modal.ExpectMessage(1, "Undo operation failed.");
  modal.ExpectMessage(1, "could not be read");
  EXPECT_FALSE(testsupport::Shown(list.Undo()));
  list.SetFileFaults({});
  EXPECT_TRUE(modal.AllUsed());
  EXPECT_EQ(list.Top(), 0) << "the position moved as the step was taken";
}

// Assigning a new FakeFrame changes the canvas in place, so the list's pointer to it stays good,
// while the recorded rectangle now starts at x = 4, just outside the 4 × 4 picture. Undo has to
// check this before writing; the 16 zeros show that it wrote nothing.
TEST_F(UndoListTest, BlockThatNoLongerFitsTheFrameIsNotWritten) {
  ASSERT_TRUE(Paint({4, 2, 8, 6}, 3));
  // The frame shown has shrunk (another frame, a crop): the rectangle lies outside it.
  frame = FakeFrame(4, 4, 0);
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(1, "Undo operation failed.");
  modal.ExpectMessage(1);
  EXPECT_FALSE(testsupport::Shown(list.Undo()));
  EXPECT_EQ(frame.pixels, std::vector<uint8_t>(16, 0));
}

TEST(FrameProperties, UndoAndRedoOfAPropertiesStepOnTheDocument) {
  CAGDoc doc;
  const platform::PALETTEENTRY black[2] = {};
  ASSERT_TRUE(doc.AddHeader(10, 10, 2, 0, black));
  ASSERT_TRUE(doc.AddImage({.width = 2,
                            .height = 2,
                            .pixels = std::vector<uint8_t>(4, 0),
                            .left = 1,
                            .top = 2,
                            .delay = 50,
                            .disposal = 1,
                            .nameOrPath = "a"}));
  CGifHdr& header = *doc.GetHeader();
  CGifNode& frame = *doc.GetFrame(0);
  int loops = 3;
  header.SetLoopCount(loops);

  // The host of the main dialog, reduced to the document.
  struct DocHost : FakeHost {
    // Borrowed pointers into the document; both must be set before an undo, because reading and
    // applying a snapshot dereference them.
    CGifHdr* h;
    CGifNode* f;
    document::FrameProperties ReadFrameProperties() override { return document::GetPropertySnapshot(*h, *f); }
    void ApplyFrameProperties(const document::FrameProperties& p) override {
      document::ApplyPropertySnapshot(*h, *f, p);
    }
  } host;
  host.h = &header;
  host.f = &frame;
  FakeFrame canvas(2, 2);
  host.canvas = &canvas;
  CUndoList list(&host, &canvas);
  ASSERT_TRUE(list.ResetUndo());

  // Taken before the setters run, because undo restores exactly this: delay 50 in place of 7, for
  // example.
  const document::FrameProperties before = document::GetPropertySnapshot(header, frame);
  ASSERT_TRUE(list.RecordStep(image::PropertiesStep{before}));
  // What the File Properties dialog set.
  frame.SetDelay(7);
  frame.SetDisposal(2);
  frame.SetOffset(0, 0);
  header.SetInfiniteLoop(true);
  const document::FrameProperties set = document::GetPropertySnapshot(header, frame);

  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(document::GetPropertySnapshot(header, frame), before);
  EXPECT_EQ(frame.GetDelay(), 50);
  EXPECT_EQ(canvas.redrawAll, 1) << "the window is repainted";
  ASSERT_TRUE(list.Redo());
  EXPECT_EQ(document::GetPropertySnapshot(header, frame), set) << "redo restores the values set in the dialog";

  // A crop's node goes back into the document at the same place.
  auto replacement = std::make_unique<CGifNode>();
  CGifNode* replacementPtr = replacement.get();
  // The returned pointer keeps the old node alive, so &frame is still a valid address for the
  // second call, where it no longer matches a node in the document.
  auto old = image::SwapDocumentNode(doc, &frame, std::move(replacement));
  EXPECT_EQ(old.get(), &frame);
  EXPECT_EQ(doc.GetNode(1), replacementPtr);
  EXPECT_EQ(image::SwapDocumentNode(doc, &frame, std::make_unique<CGifNode>()), nullptr) << "no longer in the list";
}

namespace {
// A small undo store, as a long session fills the real one.
class SmallStoreTest : public UndoListTest {
 protected:
  void SetUp() override {
    UndoListTest::SetUp();
    list.SetStoreLimit(kStore);
  }
  static constexpr int64_t kStore = 100;  // bytes: six 4 x 2 pen steps (16 bytes each)
};
}  // namespace

// At the store's limit the oldest steps make room: no message, every edit recorded, and the
// newest steps undo and redo to exactly what they were.
TEST_F(SmallStoreTest, TheOldestStepsMakeRoomForTheNewest) {
  testsupport::ScriptedModal modal;  // any box fails the test
  std::vector<std::vector<uint8_t>> states = {frame.pixels};
  for (int n = 0; n < 20; ++n) {
    // Six 4 × 2 cells cover the canvas and repeat after six steps: n = 7 gives x = 4, y = 0, the
    // cell of n = 1. Overlapping steps make a wrong undo order visible.
    const int x = (n % 2) * 4, y = (n / 2) % 3 * 2;
    ASSERT_TRUE(Paint({x, y, x + 4, y + 2}, uint8_t(10 + n))) << n;
    states.push_back(frame.pixels);
    EXPECT_LE(list.WritePosition(), kStore);
  }
  int undone = 0;
  while (list.IsUndoAvailable()) {
    ASSERT_TRUE(list.Undo());
    ++undone;
    // states[k] is the canvas after k steps. With 21 entries, one undo must give states[21 - 1 -
    // 1], the canvas after 19 steps.
    ASSERT_EQ(frame.pixels, states[states.size() - 1 - size_t(undone)]) << "undo " << undone;
  }
  EXPECT_GE(undone, 5) << "the newest steps that fit are kept";
  EXPECT_LT(undone, 20);
  while (list.IsRedoAvailable()) ASSERT_TRUE(list.Redo());
  EXPECT_EQ(frame.pixels, states.back());
  // A new step after some undos takes the redo steps' room and keeps the steps before it.
  ASSERT_TRUE(list.Undo());
  ASSERT_TRUE(list.Undo());
  // This 8 × 2 step needs 32 bytes, as much as the two undone steps held. Undoing it returns to
  // state 21 - 3 = 18, and one more undo to 17, so no earlier step was pushed out for it.
  ASSERT_TRUE(Paint({0, 4, 8, 6}, 99));
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(frame.pixels, states[states.size() - 3]);
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(frame.pixels, states[states.size() - 4]);
}

// A step larger than the whole store cannot be kept: said once, the edit stays, the list
// starts again after it, and smaller steps are recorded as before.
TEST_F(SmallStoreTest, AStepLargerThanTheWholeStoreIsSaidOnce) {
  testsupport::ScriptedModal modal;
  // The first step takes 16 of the 60 bytes; a full-canvas step needs 2 × 48 = 96 and would not
  // fit even an empty store.
  list.SetStoreLimit(60);
  ASSERT_TRUE(Paint({0, 0, 4, 2}, 1));
  modal.ExpectMessage(1, "larger than the whole Undo list can hold");
  EXPECT_FALSE(Paint({0, 0, 8, 6}, 2));  // 96 bytes before and after
  EXPECT_EQ(frame.at(7, 5), 2) << "the edit itself stays";
  // Undoing an older step across an unrecorded edit would mix old pixels into a picture that step
  // never saw, so the list is emptied.
  EXPECT_FALSE(list.IsUndoAvailable()) << "the steps before it cannot be undone past it";
  EXPECT_FALSE(Paint({0, 0, 8, 6}, 3));  // not said again
  EXPECT_TRUE(modal.AllUsed());
  EXPECT_EQ(modal.Messages().size(), 1u);
  const std::vector<uint8_t> before = frame.pixels;
  ASSERT_TRUE(Paint({0, 0, 2, 2}, 4));
  ASSERT_TRUE(list.Undo());
  EXPECT_EQ(frame.pixels, before);
}
