/*
 * Opens GIF files built byte by byte and checks the document they become, then does the same for
 * new documents and for edits of the node list. The gifbytes helpers compose a file, Open or
 * OnOpenDocument loads it, and the tests read back header, nodes and frames. Nodes count from 1 in
 * file order, with images and comments together, while frames count from 0 and skip comments.
 * Expected message boxes are queued in m_modal before the call that raises them. A file that
 * cannot be read leaves the earlier content alone, whereas a failure while the nodes are made ends
 * in an empty new document.
 */
#include "libs/common/error_slot.h"
#include "tests/document/doc_support.h"
#include "tests/support/shown.h"

using namespace gifbytes;

namespace {

testsupport::TestHookRegistrar g_strings(&quillet::InstallQuilletStrings);

class DocOpenTest : public doctest::DocTest {};

// Screen's third argument is a bit count: 3 gives a table of 2^3 = 8 colours. The looping block
// and the graphic control become properties of the header and of the following image, so the six
// blocks give three nodes.
TEST_F(DocOpenTest, BlocksBecomeHeaderAndNodesInFileOrder) {
  CAGDoc doc;
  Open(doc, Gif(Screen(6, 5, 3, 4) + Netscape(5) + Gce(20, 2, 3, true) +
                Image({.w = 2, .h = 2, .pixels = {0, 1, 2, 3}, .x = 2500, .y = 1, .interlace = true}) +
                Comment("hello") + Image({.w = 1, .h = 1, .pixels = {1}, .localBits = 2})));
  const CGifHdr& h = *doc.GetHeader();
  EXPECT_EQ(h.Width(), 6);
  EXPECT_EQ(h.ColorCount(), 8);
  EXPECT_EQ(h.Background(), 4);
  EXPECT_EQ(h.LoopCount(), 5);
  EXPECT_FALSE(h.IsInfiniteLoop());
  ASSERT_EQ(doc.GetNodeCount(), 3);
  EXPECT_EQ(doc.GetFrameCount(), 2);
  const CGifNode* a = doc.GetNode(1);
  int left = 0, top = 0;
  a->GetOffset(left, top);
  EXPECT_EQ(left, 2000) << "offsets are clamped to 0..2000";
  EXPECT_EQ(a->GetDelay(), 20);
  EXPECT_EQ(a->GetTransparentIndex(), 2);
  EXPECT_EQ(a->GetDisposal(), 3);
  EXPECT_TRUE(a->GetUserInput());
  EXPECT_TRUE(a->IsInterlaced());
  EXPECT_EQ(std::vector<uint8_t>(a->GetPixels(), a->GetPixels() + 4), (std::vector<uint8_t>{0, 1, 2, 3}));
  EXPECT_STREQ(doc.GetNode(2)->GetCommentText(), "hello");
  // The graphic control in front of the first image applies to that image alone, so this one shows
  // the defaults.
  const CGifNode* b = doc.GetNode(3);
  EXPECT_EQ(b->GetDisposal(), 1) << "no graphic control: disposal 1";
  EXPECT_EQ(b->GetTransparentIndex(), -1);
  ASSERT_NE(b->GetLocalPalette(), nullptr);
  EXPECT_EQ(b->GetLocalPalette()->count, 4);
  EXPECT_EQ(b->GetLocalPalette()->entries[1].peGreen, 91);
  // GetFrame also reports the node number: frame 1 is node 3, because the comment is node 2.
  int index = 0;
  EXPECT_EQ(doc.GetFrame(1, &index), b);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(doc.GetFrame(2), nullptr);
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetPathName(), m_dir.filePath("in.gif"));
  ASSERT_NE(doc.GetDocPalette(), nullptr);
  EXPECT_EQ(doc.GetDocPalette()->GetEntryCount(), 8);
}

TEST_F(DocOpenTest, HeaderEdgeCases) {
  struct Case {
    const char* name;
    QByteArray bytes;
    int colors, loops;
    bool infinite;
    int disposal;
  };
  // The first case gives the image its own table, since the screen has none. In the last, -1
  // leaves out the transparent index so that the disposal is the one unusual value.
  const Case cases[] = {
      {"no global table: 2 colours", Gif(Screen(4, 4, 0) + Image({.localBits = 2})), 2, 0, false, 1},
      {"loop count 0 is for ever", Gif(Screen(4, 4, 2) + Netscape(0) + Image({})), 4, 0, true, 1},
      {"disposal 5 becomes 0", Gif(Screen(4, 4, 2) + Gce(0, -1, 5) + Image({})), 4, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CAGDoc doc;
    Open(doc, c.bytes);
    EXPECT_EQ(doc.GetHeader()->ColorCount(), c.colors);
    EXPECT_EQ(doc.GetHeader()->LoopCount(), c.loops);
    // The loop count is 0 in all three cases, so the flag is what tells a file that loops for ever
    // from one without a looping block.
    EXPECT_EQ(doc.GetHeader()->IsInfiniteLoop(), c.infinite);
    EXPECT_EQ(doc.GetFrame(0)->GetDisposal(), c.disposal);
  }
}

// The marker is the byte 0x01 followed by upper-case ORVPCMT at the end of the text. The lengths
// are given because they cover that byte too: "mine" plus the marker is 4 + 1 + 7 = 12. Once a
// personal comment has been found, later comments keep their text whole, marker included.
TEST_F(DocOpenTest, PersonalCommentMarker) {
  CAGDoc doc;
  Open(doc,
       Gif(Screen(4, 4, 2) + Comment(QByteArray("plain\x01other", 11)) + Comment(QByteArray("mine\x01ORVPCMT", 12)) +
           Comment(QByteArray("later\x01ORVPCMT", 13)) + Comment(QByteArray("x\x01orvpcmt", 9)) + Image({})));
  ASSERT_EQ(doc.GetNodeCount(), 5);
  EXPECT_STREQ(doc.GetNode(1)->GetCommentText(), "plain") << "cut at 0x01 before any personal comment";
  EXPECT_FALSE(doc.GetNode(1)->IsPersonalComment());
  EXPECT_STREQ(doc.GetNode(2)->GetCommentText(), "mine");
  EXPECT_TRUE(doc.GetNode(2)->IsPersonalComment());
  EXPECT_EQ(doc.GetNode(2)->GetName(), "Personal comment");
  EXPECT_STREQ(doc.GetNode(3)->GetCommentText(), "later\x01ORVPCMT") << "only the first one is examined";
  EXPECT_FALSE(doc.GetNode(3)->IsPersonalComment());
  EXPECT_STREQ(doc.GetNode(4)->GetCommentText(), "x\x01orvpcmt");
}

// An entry ends with 0x01, and 0x02 separates a name from its path. The literal is split after the
// first 0x01 because the c of "cpath" is a hex digit and would otherwise be taken into the escape.
TEST_F(DocOpenTest, NameExtensionNamesTheNodes) {
  // Entries: image with name and path; comment given a path entry (ignored); empty entry;
  // image named without a path; the fifth node has no entry.
  const QByteArray names(
      "walk\x02/pics/walk.bmp\x01"
      "cpath\x02/x\x01\x01"
      "second\x01",
      36);
  CAGDoc doc;
  // The name block comes last, when the nodes it names already exist. Entries are matched by
  // position over images and comments alike, and the block itself adds no node.
  Open(doc, Gif(Screen(4, 4, 2) + Image({}) + Comment("c") + Image({}) + Image({}) + Comment("d") +
                App("QXANYGIF2.0", names + '\0')));
  ASSERT_EQ(doc.GetNodeCount(), 5);
  EXPECT_EQ(doc.GetNode(1)->GetName(), "walk");
  ASSERT_NE(doc.GetNode(1)->GetSourcePath(), nullptr);
  EXPECT_EQ(*doc.GetNode(1)->GetSourcePath(), "/pics/walk.bmp");
  // An entry that is ignored or empty leaves the default name of the node's kind, yet it still
  // uses up its position: "second" reaches node 4.
  EXPECT_EQ(doc.GetNode(2)->GetName(), "Comment");
  EXPECT_EQ(doc.GetNode(3)->GetName(), "Frame");
  EXPECT_EQ(doc.GetNode(3)->GetSourcePath(), nullptr);
  EXPECT_EQ(doc.GetNode(4)->GetName(), "second");
  EXPECT_EQ(doc.GetNode(5)->GetName(), "Comment");
}

TEST_F(DocOpenTest, UnreadableFilesKeepNothingAndSayWhy) {
  struct Case {
    const char* name;
    QByteArray bytes;
    bool exists;
    const char* message;
    const char* cause;   // the box's second line; null: none
    int64_t budget = 0;  // the pixels all frames may hold; 0: the machine's share
  };
  // The last byte of a built file is the trailer, so left(size - 1) leaves a file that more blocks
  // can be appended to.
  const QByteArray ok = Gif(Screen(4, 4, 2) + Image({}));
  const QByteArray frame64 = Gif(Screen(8, 8, 2) + Image({.w = 8, .h = 8}));
  // A GIF's signature and screen record take 13 bytes, so a cut at 16 leaves one colour of the
  // four. In the total budget case two frames of 8 x 8 make 64 + 64 = 128 pixels against a limit
  // of 100, so the second frame is the one refused.
  const Case cases[] = {
      {"missing", QByteArray(), false, "Cannot find the file", nullptr},
      {"not a gif", QByteArray("just some text"), true, "Unable to open the file", "The file is not a GIF image."},
      {"empty", QByteArray(), true, "Unable to open the file", "The file is empty."},
      {"header only", Screen(4, 4, 2), true, "Unable to open the file", "cut short after its header"},
      {"cut inside the screen's colours", Screen(4, 4, 2).left(16), true, "Unable to open the file",
       "cut short after its header"},
      // The only frame ends before a row decoded: there is no picture to open.
      {"cut before the first row", ok.left(ok.size() - 6), true, "Unable to open the file",
       "cut short after its header"},
      {"junk where a block starts", ok.left(ok.size() - 1) + QByteArray(2, '\0') + Image({}) + ';', true,
       "Unable to open the file", nullptr},
      {"frame budget", Gif(Screen(4, 4, 2) + ImageHeader(65535, 65535) + char(2) + SubBlocks(Lzw({0, 0}, 2))), true,
       "Unable to open the file", "Frame 1 is 65535 x 65535 pixels; a frame may have at most 268,435,456 pixels."},
      {"total budget", frame64.left(frame64.size() - 1) + Image({.w = 8, .h = 8}) + ';', true,
       "Unable to open the file",
       "Frame 2 (8 x 8) brings the frames to 128 pixels; this computer opens at most 100 pixels", 100},
  };
  // What the system refuses to read gives its reason.
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.gif"));
  {
    CAGDoc doc;
    m_modal.ExpectMessage(win::IDOK, "Unable to open the file");
    m_modal.ExpectMessage(win::IDOK, "not a regular file.");
    EXPECT_FALSE(testsupport::Shown(doc.OnOpenDocument(m_dir.filePath("folder.gif"))));
    EXPECT_TRUE(m_modal.AllUsed());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = c.exists ? Write(c.bytes, "bad.gif") : m_dir.filePath("missing.gif");
    CAGDoc doc;
    // Gives the document two frames first, so that the count after the failed open shows whether
    // they survived.
    Open(doc, Gif(Screen(4, 4, 2) + Image({}) + Image({})));
    // Set after the first load, so the limit bears on the open under test.
    doc.SetPixelBudget(c.budget);
    m_modal.ExpectMessage(win::IDOK, c.message);
    if (c.cause) m_modal.ExpectMessage(win::IDOK, c.cause);  // without an owner: a box of its own
    EXPECT_FALSE(testsupport::Shown(doc.OnOpenDocument(path)));
    EXPECT_TRUE(m_modal.AllUsed());
    EXPECT_EQ(doc.GetFrameCount(), 2) << "the previous content stays";
    QFile::remove(path);
  }
}

// With just the trailer missing, both frames decode, so the open succeeds with one notice. Such a
// file differs from those cut before the first row, which are refused.
TEST_F(DocOpenTest, FileEndingEarlyOpensWhatDecodesSaysSoOnceAndSavesWhole) {
  const QByteArray whole = Gif(Screen(4, 4, 2) + Image({}) + Image({}));
  const QString path = Write(whole.left(whole.size() - 1), "cut.gif");  // no trailer
  CAGDoc doc;
  m_modal.ExpectMessage(win::IDOK, "ends before its last block. Its 2 complete frames were opened");
  ASSERT_TRUE(testsupport::Shown(doc.OnOpenDocument(path)));
  EXPECT_TRUE(m_modal.AllUsed());
  EXPECT_TRUE(doc.OpenedCutShort());
  EXPECT_EQ(doc.GetFrameCount(), 2);
  EXPECT_FALSE(doc.IsModified());

  doc.SetQuietSave(true);
  const QString out = m_dir.filePath("whole.gif");
  ASSERT_TRUE(testsupport::Shown(doc.OnSaveDocument(out, document::SaveOptionsFrom(base::Settings()))));
  // Reads the file back through giflib, so the check does not rest on the document's own reader.
  doctest::Slurped saved(out);
  ASSERT_TRUE(saved.gif) << "giflib reads the saved file whole";
  EXPECT_EQ(saved.gif->ImageCount, 2);
  CAGDoc again;
  ASSERT_TRUE(testsupport::Shown(again.OnOpenDocument(out)));
  EXPECT_FALSE(again.OpenedCutShort()) << "no second notice: the saved file is complete";
}

TEST_F(DocOpenTest, NodeFailureLeavesAnEmptyNewDocument) {
  // Allocations in order: header, image, its local palette, comment, image.
  const QString path = Write(Gif(Screen(4, 4, 2) + Image({.localBits = 2}) + Comment("c") + Image({})));
  // The error detail for each failing allocation, by step. Both images report 2, so the number
  // tells the kind of block and not which one it was.
  const int details[] = {1, 2, 31, 3, 2};
  for (int step = 0; step < int(std::size(details)); ++step) {
    SCOPED_TRACE(step);
    CAGDoc doc;
    m_modal.ExpectMessage(win::IDOK, "Unable to open the file");
    doc.SetOpenAllocFailAt(step);
    const bool ok = testsupport::Shown(doc.OnOpenDocument(path));
    // Unlike an unreadable file, this returns true although an error box was shown: the document
    // has been replaced by a usable new one.
    EXPECT_TRUE(ok) << "the caller shows the empty document";
    EXPECT_EQ(common::c32GetDLLErrInfo().detail, details[step]);
    // The list size includes the header, which GetNodeCount leaves out, so 1 means a header and no
    // nodes. Width 60 is that of a new document, not the file's 4.
    EXPECT_EQ(doc.GetListSize(), 1);
    ASSERT_NE(doc.GetHeader(), nullptr);
    EXPECT_EQ(doc.GetHeader()->Width(), 60);
    EXPECT_TRUE(doc.GetPathName().isEmpty());
  }
}

TEST_F(DocOpenTest, NewDocumentUsesTheSettingsPalette) {
  struct Case {
    int mode, choice, colors, storedMode;
  };
  // With mode 2 the choice sets the size: 1 gives 16, 2 gives 32, 6 and 8 give 256, 9 gives 216.
  // Mode 0 is stored as 2, and mode 3 without a file falls back to mode 1.
  const Case cases[] = {{1, 5, 16, 1},  {2, 1, 16, 2},  {2, 2, 32, 2}, {0, 5, 216, 2}, {2, 6, 256, 2},
                        {2, 8, 256, 2}, {2, 9, 216, 2}, {3, 5, 16, 1} /* no palette file: 16 colours */};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " choice " << c.choice);
    base::ResetSettingsToDefaults();
    base::Settings().SetPaletteMode(c.mode);
    base::Settings().data[1] = uint32_t(c.choice);
    CAGDoc doc;
    // The palette has to be set before OnNewDocument, which builds the header from it.
    doc.SetNewDocumentPalette(document::NewDocumentPaletteFrom(base::Settings()));
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetListSize(), 1);
    EXPECT_EQ(doc.GetHeader()->ColorCount(), c.colors);
    EXPECT_EQ(doc.GetHeader()->Width(), 60);
    EXPECT_TRUE(doc.GetHeader()->IsInfiniteLoop());
    EXPECT_EQ(doc.GetNewDocumentPalette().mode, c.storedMode);
  }
}

// The list starts as image, comment. Inserting at 1 gives first, image, comment; position 99 is
// past the end, so "end" is appended as node 4. Replacing node 2 and then removing it leaves
// first, comment, end, with one frame.
TEST_F(DocOpenTest, ListOperations) {
  CAGDoc doc;
  Open(doc, Gif(Screen(4, 4, 2) + Image({}) + Comment("c")));
  // Position 0 is not a node: the header is reached through GetHeader.
  EXPECT_EQ(doc.GetNode(0), nullptr);
  EXPECT_EQ(doc.GetNode(3), nullptr);
  ASSERT_TRUE(
      doc.AddImage({.width = 1, .height = 1, .pixels = {0}, .left = -5, .top = 3000, .nameOrPath = "first"}, 1));
  EXPECT_EQ(doc.GetNode(1)->GetName(), "first");
  int left = 0, top = 0;
  doc.GetNode(1)->GetOffset(left, top);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(top, 2000);
  ASSERT_TRUE(doc.AddComment(std::string("end"), 99, false));
  EXPECT_STREQ(doc.GetNode(4)->GetCommentText(), "end");
  EXPECT_EQ(doc.IndexOfNode(doc.GetNode(4)), 4);
  EXPECT_EQ(doc.IndexOfNode(nullptr), -1);
  auto replacement = std::make_unique<CGifNode>();
  ASSERT_TRUE(replacement->MakeComment(std::string("new"), QString(), false));
  CGifNode* kept = doc.GetNode(2);
  // ReplaceNode hands the old node to the caller, so kept can still be compared after it has left
  // the list.
  std::unique_ptr<CGifNode> old = doc.ReplaceNode(2, std::move(replacement));
  EXPECT_EQ(old.get(), kept);
  EXPECT_STREQ(doc.GetNode(2)->GetCommentText(), "new");
  doc.RemoveNode(2);
  EXPECT_EQ(doc.GetNodeCount(), 3);
  EXPECT_EQ(doc.GetFrameCount(), 1);
  EXPECT_EQ(doc.GetFrame(0), doc.GetNode(1));
  EXPECT_EQ(doc.GetFrame(-1), nullptr);
}

}  // namespace
