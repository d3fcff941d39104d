/*
 * Saves documents and reads the files back, mostly through giflib, to check blocks, colour tables,
 * comments and names, and the state the document is left in. Save writes with the current
 * settings, and Slurped parses the result. A normal save also changes the document: empty comments
 * go, the personal comment becomes a node and the modified flag is cleared. Quiet and preview
 * saves leave the nodes alone. The failure tests queue their message boxes first, then check the
 * error detail, that no new file appears or the old one stays, and that the document is still
 * modified.
 */
#include "libs/common/error_slot.h"
#include "libs/files/atomic_file.h"
#include "libs/gifcodec/ani_gif.h"
#include "quillet/document/compatibility.h"
#include "quillet/resources/quillet_ids.h"
#include "tests/document/doc_support.h"
#include "tests/support/shown.h"

using namespace quillet;

using namespace gifbytes;
using doctest::Slurped;

namespace {

testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// The length of 8 counts the 0x01 byte and the seven letters. Written files carry this marker, but
// GetCommentText returns the text without it.
const QByteArray kMarker("\x01ORVPCMT", 8);

class DocSaveTest : public doctest::DocTest {
 protected:
  // Writes to the same out.gif each time, so a second call in a test replaces the first file. The
  // document may come back with one node more, the personal comment.
  QString Save(CAGDoc& doc) {
    const QString out = m_dir.filePath("out.gif");
    EXPECT_TRUE(testsupport::Shown(doc.OnSaveDocument(out, document::SaveOptionsFrom(base::Settings()))));
    return out;
  }
};

TEST_F(DocSaveTest, BlockOrderColorsAndExtensions) {
  CAGDoc doc;
  // Two bits give four colours, 0 to 3, so pixel 4 and transparent index 4 become valid entries
  // once the header has five colours.
  Open(doc, Gif(Screen(3, 2, 2, 3) + Gce(15, 4, 2) + Image({.w = 3, .h = 2, .pixels = {0, 1, 2, 3, 4, 0}}) +
                Comment("note")));
  int five = 5;
  std::vector<platform::PALETTEENTRY> colors(5, {200, 201, 202, 0});
  doc.GetHeader()->SetColors(five, colors.data());  // 5 colours: written as a table of 8
  Slurped g(Save(doc));
  ASSERT_TRUE(g.gif);
  ASSERT_EQ(g.gif->SColorMap->ColorCount, 8);
  EXPECT_EQ(g.gif->SColorMap->Colors[4].Red, 200);
  // A GIF table holds a power of two colours, so five entries become eight, and the three added
  // ones are black.
  for (int i = 5; i < 8; ++i) EXPECT_EQ(g.gif->SColorMap->Colors[i].Red + g.gif->SColorMap->Colors[i].Blue, 0);
  EXPECT_EQ(g.gif->SBackGroundColor, 3);
  EXPECT_FALSE(g.App("NETSCAPE2.0")) << "loop count 0 and not for ever: no looping block";
  ASSERT_EQ(g.gif->ImageCount, 1);
  GraphicsControlBlock gcb;
  ASSERT_EQ(DGifSavedExtensionToGCB(g.gif, 0, &gcb), GIF_OK);
  EXPECT_EQ(gcb.DelayTime, 15);
  EXPECT_EQ(gcb.TransparentColor, 4);
  EXPECT_EQ(gcb.DisposalMode, 2);
  EXPECT_EQ(g.Comments(), (std::vector<QByteArray>{"note", "made by the tests" + kMarker}));
  // One entry for each comment or frame written: the personal comment has an empty one, hence the
  // second 0x01. The length is 5 + 1 + 7 + 1 + 1 = 15. The literal is split because the C of
  // "Comment" is a hex digit and would join the escape before it.
  EXPECT_EQ(g.App("QXANYGIF2.0"), QByteArray("Frame\x01"
                                             "Comment\x01\x01",
                                             15) +
                                      '\0');
  // The personal comment of the settings is now a node of the document.
  ASSERT_EQ(doc.GetNodeCount(), 3);
  EXPECT_TRUE(doc.GetNode(3)->IsPersonalComment());
  EXPECT_STREQ(doc.GetNode(3)->GetCommentText(), "made by the tests");
  EXPECT_FALSE(doc.IsModified());
}

// The first save puts the personal comment into the document as a node. The second has to
// recognise that node and not add another from the settings, which leaves the frame and one
// comment.
TEST_F(DocSaveTest, SecondSaveWritesThePersonalCommentOnce) {
  CAGDoc doc;
  Open(doc, Gif(Screen(2, 2, 1) + Image({.w = 2, .h = 2, .pixels = {0, 1, 1, 0}})));
  Save(doc);
  Slurped g(Save(doc));
  ASSERT_TRUE(g.gif);
  EXPECT_EQ(g.Comments(), (std::vector<QByteArray>{"made by the tests" + kMarker}));
  EXPECT_EQ(doc.GetNodeCount(), 2);
}

TEST_F(DocSaveTest, CommentSwitches) {
  struct Case {
    const char* name;
    bool saveComments, personal, names;
    std::vector<QByteArray> comments;
    std::optional<QByteArray> nameData;
  };
  // With saving of comments off, the personal comment is dropped as well, even though its own
  // switch is on, and the name block loses the comment's entry. A missing name block is nullopt,
  // which differs from an empty one.
  const Case cases[] = {
      {"save comment unchecked", false, true, true, {}, QByteArray("Frame\x01", 6) + '\0'},
      {"no personal comment",
       true,
       false,
       true,
       {"note"},
       QByteArray("Frame\x01"
                  "Comment\x01",
                  14) +
           '\0'},
      {"no name extension", true, true, false, {"note", "made by the tests" + kMarker}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset also wipes the personal comment's text, so it is set again before the switches of
    // this case.
    base::ResetSettingsToDefaults();
    base::Settings().personalComment = "made by the tests";
    base::Settings().saveComments = c.saveComments;
    base::Settings().SetBit(OPT_WRITE_PERSONAL_COMMENT, c.personal);
    base::Settings().SetBit(OPT_WRITE_NAME_EXTENSION, c.names);
    CAGDoc doc;
    Open(doc, Gif(Screen(2, 2, 1) + Image({.w = 2, .h = 2, .pixels = {0, 1, 1, 0}}) + Comment("note")));
    Slurped g(Save(doc));
    ASSERT_TRUE(g.gif);
    EXPECT_EQ(g.Comments(), c.comments);
    EXPECT_EQ(g.App("QXANYGIF2.0"), c.nameData);
  }
}

// Both ways the file gets the personal comment and no empty one. They differ in the document: a
// quiet save leaves the empty comment as node 2, while a normal one removes it and puts the
// personal comment there.
TEST_F(DocSaveTest, EmptyCommentsGoUnlessTheSaveIsQuiet) {
  for (bool quiet : {false, true}) {
    SCOPED_TRACE(quiet);
    CAGDoc doc;
    Open(doc, Gif(Screen(2, 2, 1) + Image({.w = 2, .h = 2, .pixels = {0, 1, 1, 0}}) + Comment("")));
    ASSERT_EQ(doc.GetNodeCount(), 2);
    doc.SetQuietSave(quiet);
    Slurped g(Save(doc));
    ASSERT_TRUE(g.gif);
    EXPECT_EQ(g.Comments().size(), 1u) << "only the personal comment is written";
    // Not quiet: the empty comment went and the personal comment came as node 2.
    ASSERT_EQ(doc.GetNodeCount(), 2);
    EXPECT_EQ(doc.GetNode(2)->IsPersonalComment(), !quiet);
  }
}

TEST_F(DocSaveTest, PaletteSizes) {
  // A 2-colour header with a second frame on an 8-entry local palette: the global table is
  // raised to 8; a 5-entry local palette is written as 8 with zeros after it.
  CAGDoc doc;
  // The third image holds index 4, which needs 3 bits, hence mcs = 3 beside a two-colour table.
  // The five-entry palette set below makes that index valid.
  Open(doc, Gif(Screen(2, 1, 1) + Image({.w = 2, .h = 1, .pixels = {0, 1}}) +
                Image({.w = 2, .h = 1, .pixels = {7, 2}, .localBits = 3}) +
                Image({.w = 2, .h = 1, .pixels = {4, 2}, .localBits = 1, .mcs = 3})));
  std::vector<platform::PALETTEENTRY> local(5, {9, 9, 9, 0});
  ASSERT_TRUE(doc.GetNode(3)->SetLocalPalette(5, local.data()));
  Slurped g(Save(doc));
  ASSERT_TRUE(g.gif);
  EXPECT_EQ(g.gif->SColorMap->ColorCount, 8);
  EXPECT_EQ(g.gif->SavedImages[1].ImageDesc.ColorMap->ColorCount, 8);
  const ColorMapObject* map = g.gif->SavedImages[2].ImageDesc.ColorMap;
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->ColorCount, 8);
  EXPECT_EQ(map->Colors[4].Red, 9);
  EXPECT_EQ(map->Colors[5].Red, 0);
  EXPECT_EQ(g.gif->SavedImages[2].RasterBits[0], 4);
}

// Index 200 does not fit into 128 entries, so the two-colour table has to be written with 256.
TEST_F(DocSaveTest, PixelsBeyondThePaletteSurviveTheSave) {
  // Files may hold indices past their table; the written table grows to keep every pixel.
  CAGDoc doc;
  Open(doc, Gif(Screen(4, 1, 1) + Image({.w = 4, .h = 1, .pixels = {0, 1, 9, 200}, .mcs = 8})));
  Slurped g(Save(doc));
  ASSERT_TRUE(g.gif);
  EXPECT_EQ(g.gif->SColorMap->ColorCount, 256);
  EXPECT_EQ(std::vector<uint8_t>(g.gif->SavedImages[0].RasterBits, g.gif->SavedImages[0].RasterBits + 4),
            (std::vector<uint8_t>{0, 1, 9, 200}));
}

TEST_F(DocSaveTest, LoopingBlock) {
  // The infinite flag wins over the count: 7 with the flag set is written as 0, which means for
  // ever in the file.
  for (auto [loops, infinite, written] : {std::tuple{5, false, 5}, {0, true, 0}, {7, true, 0}}) {
    CAGDoc doc;
    Open(doc, Gif(Screen(2, 1, 1) + Image({.w = 2, .h = 1, .pixels = {0, 1}})));
    doc.GetHeader()->SetLoopCount(loops);
    doc.GetHeader()->SetInfiniteLoop(infinite);
    Slurped g(Save(doc));
    ASSERT_TRUE(g.gif);
    // The block's data is the byte 1 followed by the loop count in two bytes, low byte first.
    // These counts are below 256, so the high byte is 0.
    EXPECT_EQ(g.App("NETSCAPE2.0"), QByteArray("\x01", 1) + char(written) + char(0)) << loops;
  }
}

TEST_F(DocSaveTest, BuildFailuresNameTheirStep) {
  // One save touches, in order: list, global entries, screen record, looping buffer and
  // record, local entries and image record, comment record, personal text and record, name
  // buffer and record, trailer record.
  const int details[] = {1, 2, 3, 4, 4, 32, 6, 5, 32, 33, 11, 12, 7};
  for (int step = 0; step < int(std::size(details)); ++step) {
    SCOPED_TRACE(step);
    CAGDoc doc;
    // The document has a looping block, a local palette and an ordinary comment so that the
    // allocations for them take place. Without one of these the later steps would move up.
    Open(doc,
         Gif(Screen(2, 1, 1) + Netscape(0) + Image({.w = 2, .h = 1, .pixels = {0, 1}, .localBits = 1}) + Comment("c")));
    doc.SetModifiedFlag(true);
    const QString out = m_dir.filePath("fail.gif");
    m_modal.ExpectMessage(win::IDOK, "Unable to save the file");
    m_modal.ExpectMessage(win::IDOK);  // the second line: out of memory
    doc.SetSaveAllocFailAt(step);
    EXPECT_FALSE(testsupport::Shown(doc.OnSaveDocument(out, document::SaveOptionsFrom(base::Settings()))));
    EXPECT_EQ(common::c32GetDLLErrInfo().detail, details[step]);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(doc.IsModified());
    // The personal comment's node is added after a successful save, so the image and the comment
    // are still the only nodes.
    EXPECT_EQ(doc.GetNodeCount(), 2);
  }
  CAGDoc doc;  // a personal comment node has its own text buffer (detail 31)
  Open(doc, Gif(Screen(2, 1, 1) + Image({.w = 2, .h = 1, .pixels = {0, 1}}) + Comment(QByteArray("p") + kMarker)));
  m_modal.ExpectMessage(win::IDOK, "Unable to save the file");
  m_modal.ExpectMessage(win::IDOK);
  doc.SetSaveAllocFailAt(4);  // list, entries, screen, image record, then the text
  EXPECT_FALSE(
      testsupport::Shown(doc.OnSaveDocument(m_dir.filePath("fail.gif"), document::SaveOptionsFrom(base::Settings()))));
  EXPECT_EQ(common::c32GetDLLErrInfo().detail, 31);
}

// AddImage accepts 2 pixels for a 4 x 4 frame that needs 16, and the save is where it is refused.
// Detail 6 is also what a failed image record reports.
TEST_F(DocSaveTest, ImageWithTooFewPixelsIsNotWritten) {
  CAGDoc doc;
  ASSERT_TRUE(doc.AddHeader(4, 4, 2, 0, nullptr));
  ASSERT_TRUE(doc.AddImage({.width = 4, .height = 4, .pixels = {0, 1}}));
  m_modal.ExpectMessage(win::IDOK, "Unable to save the file");
  m_modal.ExpectMessage(win::IDOK);
  EXPECT_FALSE(
      testsupport::Shown(doc.OnSaveDocument(m_dir.filePath("short.gif"), document::SaveOptionsFrom(base::Settings()))));
  EXPECT_EQ(common::c32GetDLLErrInfo().detail, 6);
  EXPECT_FALSE(QFile::exists(m_dir.filePath("short.gif")));
}

TEST_F(DocSaveTest, FailedWriteKeepsOldFileAndModifiedFlag) {
  CAGDoc doc;
  Open(doc, Gif(Screen(2, 1, 1) + Image({.w = 2, .h = 1, .pixels = {0, 1}})));
  // The target exists beforehand, so the test can tell an untouched file from one that was
  // replaced or cut off.
  const QString out = Write("old bytes", "target.gif");
  doc.SetModifiedFlag(true);
  files::AtomicFileFaults faults;
  faults.failWriteAtByte = 20;
  // The hook is given a pointer to a local variable, so it has to be reset before faults goes out
  // of scope, and before other tests write files.
  files::SetAtomicFileFaults(&faults);
  m_modal.ExpectMessage(win::IDOK, "Unable to save the file");
  // The system's reason is the box's second line (a box of its own without a main window).
  m_modal.ExpectMessage(win::IDOK, "No space left on device");
  EXPECT_FALSE(testsupport::Shown(doc.OnSaveDocument(out, document::SaveOptionsFrom(base::Settings()))));
  files::SetAtomicFileFaults(nullptr);
  EXPECT_EQ(common::c32GetDLLErrInfo().detail, 10);
  EXPECT_TRUE(common::c32GetDLLErrInfo().text.contains("No space left on device"));
  EXPECT_EQ(Read(out), "old bytes");
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.GetNodeCount(), 1) << "the personal comment is only added after a successful write";
}

// A GIF without an image is refused by most readers: neither a document without frames nor
// the codec's writer makes one, and the file that was there stays.
TEST_F(DocSaveTest, NoFrameIsNoFile) {
  CAGDoc doc;
  Open(doc, Gif(Screen(2, 1, 1) + Comment("only words")));
  ASSERT_EQ(doc.GetFrameCount(), 0);
  const QString out = Write("old bytes", "target.gif");
  m_modal.ExpectMessage(win::IDOK, "Unable to save the file");
  m_modal.ExpectMessage(win::IDOK, "The animation has no frame");
  EXPECT_FALSE(testsupport::Shown(doc.OnSaveDocument(out, document::SaveOptionsFrom(base::Settings()))));
  EXPECT_EQ(Read(out), "old bytes");

  // Calls the codec directly with a screen and a trailer and no image between them, because the
  // document's own check would stop such a save earlier.
  gifcodec::ChunkList* list = gifcodec::ChunkCreate(2);
  gifcodec::GifRecord screen;
  screen.screen = gifcodec::ScreenRecord{};
  screen.screen.width = screen.screen.height = 2;
  gifcodec::GifRecord trailer;
  trailer.trailer = gifcodec::TrailerRecord{};
  ASSERT_TRUE(gifcodec::ChunkAppend(list, &screen, gifcodec::RecordSize(gifcodec::kKindScreen)));
  ASSERT_TRUE(gifcodec::ChunkAppend(list, &trailer, gifcodec::RecordSize(gifcodec::kKindTrailer)));
  gifcodec::AniGifContext ctx;
  std::strcpy(ctx.path, out.toUtf8().constData());
  ctx.list = list;
  // The writer reports failure as zero or a negative number, and the reason is read from the
  // context.
  EXPECT_LE(gifcodec::AniGifWrite(ctx, nullptr, nullptr), 0);
  EXPECT_TRUE(gifcodec::AniGifErrorText(ctx).contains("no frame"));
  // The test created the list and destroys it itself, so the context's pointer is cleared first
  // and does not outlive the list.
  ctx.list = nullptr;
  gifcodec::ChunkDestroy(list);
  EXPECT_EQ(Read(out), "old bytes");
}

TEST_F(DocSaveTest, PreviewSaveIsQuietAndKeepsTheModifiedFlag) {
  CAGDoc doc;
  Open(doc, Gif(Screen(2, 1, 1) + Image({.w = 2, .h = 1, .pixels = {0, 1}}) + Comment("")));
  // A normal save would clear this flag. A preview is not the user's file, so the document must
  // still count as unsaved.
  doc.SetModifiedFlag(true);
  document::DocSaveOptions options = document::SaveOptionsFrom(base::Settings());
  options.preview = true;
  EXPECT_TRUE(testsupport::Shown(doc.OnSaveDocument(m_dir.filePath("preview.gif"), options)));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.IsQuietSave()) << "restored after the save";
  // The empty comment is still there: a normal save would also end with two nodes, but with the
  // personal comment in its place.
  EXPECT_EQ(doc.GetNodeCount(), 2) << "no clean-up, no personal node";
}

// manyComments looks ahead to the file: one ordinary comment already counts as too many because
// the save adds the personal one. A personal comment that is already in the document is not
// counted twice.
TEST_F(DocSaveTest, CompatibilityProblems) {
  struct Case {
    const char* name;
    QByteArray body;
    bool optimizeAfterSave;
    document::CompatibilityProblems want;
  };
  const QByteArray img = Image({.w = 2, .h = 1, .pixels = {0, 1}});
  const Case cases[] = {
      {"plain", img, false, {}},
      {"only the personal comment", img + Comment("p" + kMarker), false, {}},
      {"one ordinary comment plus the one to come", img + Comment("c"), false, {.manyComments = true}},
      {"local palette", Image({.w = 2, .h = 1, .pixels = {0, 1}, .localBits = 1}), false, {.localPalette = true}},
      {"local palette with the optimiser after save",
       Image({.w = 2, .h = 1, .pixels = {0, 1}, .localBits = 1}),
       true,
       {}},
      {"previous state", Gce(0, -1, 3) + img, false, {.previousState = true}},
      {"interlaced and user input",
       Gce(0, -1, 0, true) + Image({.w = 2, .h = 1, .pixels = {0, 1}, .interlace = true}),
       false,
       {.interlaced = true, .userInput = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set in each case, also to false, because the settings carry over from one pass to the next.
    // With the optimiser due after the save, a local palette is not reported.
    base::Settings().SetBit(OPT_OPTIMIZE_AFTER_SAVE, c.optimizeAfterSave);
    CAGDoc doc;
    Open(doc, Gif(Screen(2, 1, 1) + c.body));
    const document::CompatibilityProblems p = document::FindCompatibilityProblems(doc, base::Settings());
    EXPECT_EQ(p.localPalette, c.want.localPalette);
    EXPECT_EQ(p.previousState, c.want.previousState);
    EXPECT_EQ(p.interlaced, c.want.interlaced);
    EXPECT_EQ(p.userInput, c.want.userInput);
    EXPECT_EQ(p.manyComments, c.want.manyComments);
  }
}

}  // namespace
