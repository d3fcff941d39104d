// Every real file of the corpus survives open and save with the same frames, pixels,
// palettes, timing, disposal and looping as giflib sees them; every malformed file either
// opens or fails cleanly.
#include "tests/support/corpus.h"
#include "tests/document/doc_support.h"
#include "tests/support/shown.h"

#include <QDir>
#include <algorithm>

using doctest::Slurped;

namespace {

testsupport::TestHookRegistrar g_strings(&quillet::InstallQuilletStrings);

struct FrameFacts {
  int left, top, width, height;
  bool interlaced;
  std::vector<uint8_t> pixels;
  std::vector<uint32_t> colors;  // the table in effect, 0x00RRGGBB
  int delay, disposal, transparent;
};

std::vector<uint32_t> Colors(const ColorMapObject* map) {
  std::vector<uint32_t> out;
  for (int i = 0; map && i < map->ColorCount; ++i)
    out.push_back(uint32_t(map->Colors[i].Red) << 16 | map->Colors[i].Green << 8 | map->Colors[i].Blue);
  return out;
}

// What the editor makes of the file: offsets clamped to 0..2000, disposal 1 without a graphic
// control block, other values outside 0..3 as 0.
std::vector<FrameFacts> Frames(const Slurped& g, bool asEditorReads) {
  std::vector<FrameFacts> out;
  for (int i = 0; i < g.gif->ImageCount; ++i) {
    const SavedImage& s = g.gif->SavedImages[i];
    const GifImageDesc& d = s.ImageDesc;
    // With two control blocks before one image, the one next to the image counts.
    GraphicsControlBlock gcb{};
    bool hasGcb = false;
    for (int e = 0; e < s.ExtensionBlockCount; ++e) {
      const ExtensionBlock& b = s.ExtensionBlocks[e];
      if (b.Function == GRAPHICS_EXT_FUNC_CODE && b.ByteCount == 4)
        hasGcb = DGifExtensionToGCB(4, b.Bytes, &gcb) == GIF_OK;
    }
    FrameFacts f{d.Left,
                 d.Top,
                 d.Width,
                 d.Height,
                 d.Interlace,
                 {},
                 Colors(d.ColorMap ? d.ColorMap : g.gif->SColorMap),
                 hasGcb ? gcb.DelayTime : 0,
                 hasGcb ? gcb.DisposalMode : 1,
                 hasGcb ? gcb.TransparentColor : -1};
    if (asEditorReads) {
      f.left = std::clamp(f.left, 0, 2000);
      f.top = std::clamp(f.top, 0, 2000);
      if (f.disposal > 3) f.disposal = 0;
    }
    f.pixels.assign(s.RasterBits, s.RasterBits + size_t(d.Width) * d.Height);
    out.push_back(std::move(f));
  }
  return out;
}

// The loop count of the last NETSCAPE looping block (as the editor reads them), or -1.
int LoopCount(const Slurped& g) {
  int loops = -1;
  const auto ext = g.Extensions();
  for (size_t i = 0; i < ext.size(); ++i) {
    const auto& [f, b] = ext[i];
    if (f != APPLICATION_EXT_FUNC_CODE || qstrnicmp(b.constData(), "NETSCAPE2.0", 11) != 0) continue;
    const QByteArray data = b.mid(11);
    if (data.size() >= 3 && data[0] == 1) loops = uint8_t(data[1]) | uint8_t(data[2]) << 8;
  }
  return loops;
}

class CorpusTest : public doctest::DocTest {};

TEST_F(CorpusTest, RealFilesRoundTrip) {
  const QStringList files = testsupport::CorpusFiles("real");
  if (files.isEmpty()) GTEST_SKIP() << "no corpus files (QUILLET_CORPUS unset)";
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    Slurped before(path);
    ASSERT_TRUE(before.gif) << "giflib reads every real file";
    CAGDoc doc;
    ASSERT_TRUE(testsupport::Shown(doc.OnOpenDocument(path)));
    doc.SetQuietSave(true);
    const QString out = m_dir.filePath("round.gif");
    ASSERT_TRUE(testsupport::Shown(doc.OnSaveDocument(out, document::SaveOptionsFrom(base::Settings()))));
    Slurped after(out);
    ASSERT_TRUE(after.gif);
    EXPECT_EQ(after.gif->SWidth, before.gif->SWidth);
    EXPECT_EQ(after.gif->SHeight, before.gif->SHeight);
    EXPECT_EQ(LoopCount(after), LoopCount(before));
    const auto want = Frames(before, true);
    const auto got = Frames(after, false);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      const FrameFacts& w = want[i];
      const FrameFacts& h = got[i];
      EXPECT_EQ(std::tie(h.left, h.top, h.width, h.height, h.interlaced),
                std::tie(w.left, w.top, w.width, w.height, w.interlaced));
      EXPECT_EQ(std::tie(h.delay, h.disposal, h.transparent), std::tie(w.delay, w.disposal, w.transparent));
      EXPECT_TRUE(h.pixels == w.pixels) << "pixels differ";
      // A file without any table gets the editor's default colours; otherwise the written
      // table starts with the original one (it may be longer, never shorter).
      if (!w.colors.empty()) {
        ASSERT_GE(h.colors.size(), w.colors.size());
        EXPECT_TRUE(std::equal(w.colors.begin(), w.colors.end(), h.colors.begin())) << "palette differs";
      }
    }
  }
}

// Answers every box with OK and counts them.
class CountingModal : public dialogs::ModalUi {
 public:
  int MessageBox(QWidget*, const QString&, const QString&, unsigned) override { return ++m_boxes, win::IDOK; }
  std::optional<dialogs::FileDialogResult> FileDialog(const dialogs::FileDialogRequest&) override { return {}; }
  std::optional<uint32_t> ChooseColor(QWidget*, uint32_t) override { return {}; }
  bool ChooseFont(QWidget*, dialogs::FontChoice&) override { return false; }
  int m_boxes = 0;
};

TEST_F(CorpusTest, MalformedFilesOpenOrFailCleanly) {
  const QStringList files = testsupport::CorpusFiles("malformed");
  if (files.isEmpty()) GTEST_SKIP() << "no corpus files (QUILLET_CORPUS unset)";
  dialogs::ModalUi* previous = &dialogs::Modal();
  CountingModal modal;
  dialogs::SetModalUi(&modal);
  int opened = 0;
  for (const QString& path : files) {
    SCOPED_TRACE(path.toStdString());
    CAGDoc doc;
    const base::Outcome outcome = doc.OnOpenDocument(path);
    if (!outcome.ok) {
      EXPECT_EQ(outcome.messages.size(), 1u) << "a failed open says so once";
      continue;
    }
    ASSERT_NE(doc.GetHeader(), nullptr);
    ++opened;
    doc.SetQuietSave(true);
    const QString out = m_dir.filePath("again.gif");
    if (testsupport::Shown(doc.OnSaveDocument(out, document::SaveOptionsFrom(base::Settings())))) {
      CAGDoc again;
      EXPECT_TRUE(testsupport::Shown(again.OnOpenDocument(out))) << "what we write we read";
      EXPECT_EQ(again.GetFrameCount(), doc.GetFrameCount());
    }
  }
  dialogs::SetModalUi(previous);
  RecordProperty("opened", opened);
}

}  // namespace
