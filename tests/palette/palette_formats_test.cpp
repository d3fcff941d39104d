/*
 * Checks the palette file readers and writers with small files built in memory, and the disk
 * functions with files in a temporary directory. The in-memory tests send bytes and a file name
 * through ParsePaletteBytes and compare the kind, the colors or the problem text that comes back;
 * the first one also sends the result on through FormatPalette. Sample and Act hold the same three
 * colors, one as data and one as .act bytes, so a change to one needs the same change in the
 * other. In the tables of byte cases, SCOPED_TRACE adds the row's label to a failure.
 */
#include "quillet/palette/palette_formats.h"

#include "quillet/resources/string_table.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace palette;
using platform::PALETTEENTRY;

namespace {

// With names off the list stays empty; the round trip compares formats that store no names against
// that form.
PaletteFileData Sample(bool names) {
  PaletteFileData d;
  d.colors = {{255, 0, 0, 0}, {0, 128, 255, 0}, {7, 7, 7, 0}};
  if (names) d.names = {"Red", "Sky blue", "Untitled"};
  return d;
}

// Builds an .act file of 772 bytes: 256 colors of three bytes make 768, then the color count and
// the transparent index follow as two-byte numbers, high byte first. A count of 300 is stored as 1
// and 44, since 300 = 1 * 256 + 44. Bytes left at zero are black, so entry 0 needs only its red
// byte and entry 1 only green and blue.
QByteArray Act(int count, int transparent) {
  QByteArray b(772, '\0');
  b[0] = char(255);
  b[4] = char(128);
  b[5] = char(255);
  b[6] = b[7] = b[8] = 7;
  b[768] = char(count >> 8);
  b[769] = char(count);
  b[770] = char(transparent >> 8);
  b[771] = char(transparent);
  return b;
}

// Every writable kind: the bytes as the format's own programs write them, read back to the
// same palette, written again to the same bytes.
TEST(PaletteFormats, WrittenFilesReadBackExactly) {
  // The RIFF row takes its bytes from the writer instead of a literal, so it is pinned by the read
  // back and by the size check after the loop.
  const QByteArray riff = FormatPalette(PaletteFileKind::Riff, Sample(false));
  const struct {
    PaletteFileKind kind;
    const char* name;
    bool names;
    QByteArray bytes;
  } cases[] = {
      {PaletteFileKind::Jasc, "a.pal", false, "JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n0 128 255\r\n7 7 7\r\n"},
      {PaletteFileKind::Gimp, "a.gpl", true,
       "GIMP Palette\nName: Quillet\nColumns: 16\n#\n255   0   0\tRed\n  0 128 255\tSky blue\n  7   7   7\tUntitled\n"},
      {PaletteFileKind::Act, "a.act", false, Act(3, 0xFFFF)},
      {PaletteFileKind::Hex, "a.hex", false, "ff0000\n0080ff\n070707\n"},
      {PaletteFileKind::Riff, "a.pal", false, riff},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PaletteFileData data = Sample(c.names);
    // The expected .gpl text has the line "Name: Quillet", so the sample needs that title both to
    // write the line and to equal what is read back.
    if (c.kind == PaletteFileKind::Gimp) data.title = "Quillet";
    EXPECT_EQ(FormatPalette(c.kind, data), c.bytes);
    const PaletteFileRead read = ParsePaletteBytes(c.bytes, c.name);
    // A failed ASSERT leaves the whole test, so the rows after it do not run; the EXPECT lines let
    // the loop go on.
    ASSERT_TRUE(read.ok) << read.problem.toStdString();
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_EQ(read.data, data);
    // Writes what was read, not the sample, which shows that reading kept all the writer needs.
    EXPECT_EQ(FormatPalette(c.kind, read.data), c.bytes);
  }
  // 24 bytes of headers come before the entries of four bytes each, so three colors make 36 bytes.
  EXPECT_EQ(riff.size(), 24 + 4 * 3);
}

// What real files carry besides the colours.
TEST(PaletteFormats, ToleratesTheVariantsOfRealFiles) {
  // The length is passed because the bytes contain zeros, where a QByteArray made from a plain C
  // string would end. In the flag byte 0x80 the top bit announces a global table and the low three
  // bits, here 0, give its size as 2 to the power 0 + 1: two entries, so six bytes follow.
  QByteArray gif("GIF89a\x02\x00\x01\x00\x80\x00\x00", 13);  // 2-entry global table
  gif += QByteArray("\xff\x00\x00\x00\x80\xff", 6);
  QByteArray localGif("GIF89a\x02\x00\x01\x00\x00\x00\x00", 13);  // no global table
  // The reader has to step over this block by its length byte, 4, and the closing zero to reach
  // the image that owns the table.
  localGif += QByteArray("\x21\xf9\x04\x01\x00\x00\x00\x00", 8);  // a control block first
  // An image descriptor for 2 x 1 pixels; its last byte, 0x80, announces a local table of two
  // entries in the same way as the global flag. No pixel data follows the table, so the reader
  // must be content with the table alone.
  localGif += QByteArray("\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x80", 10);
  localGif += QByteArray("\x07\x07\x07\xff\x00\x00", 6);
  const struct {
    const char* what;
    const char* name;
    QByteArray bytes;
    PaletteFileKind kind;
    // Left empty for the .act row without a count, which is checked by its 256 colors and by entry
    // 1 instead.
    std::vector<PALETTEENTRY> colors;
  } cases[] = {
      {".gpl with comments, columns and CRLF",
       "x.gpl",
       "GIMP Palette\r\nName: Mine\r\nColumns: 4\r\n# made by hand\r\n\r\n255 0 0 Red\r\n\t0  128\t255\r\n",
       PaletteFileKind::Gimp,
       {{255, 0, 0, 0}, {0, 128, 255, 0}}},
      {".gpl under another name, with a byte-order mark",
       "x.txt",
       "\xEF\xBB\xBFGIMP Palette\n1 2 3\n",
       PaletteFileKind::Gimp,
       {{1, 2, 3, 0}}},
      {"JASC with LF and trailing blanks",
       "x.pal",
       "JASC-PAL\n0100\n2 \n255 0 0 \n0 128 255\n",
       PaletteFileKind::Jasc,
       {{255, 0, 0, 0}, {0, 128, 255, 0}}},
      {"JASC told by its bytes, not its name",
       "x.hex",
       "JASC-PAL\r\n0100\r\n1\r\n9 9 9\r\n",
       PaletteFileKind::Jasc,
       {{9, 9, 9, 0}}},
      {".act without its count: 256 colors", "x.act", Act(3, 0).left(768), PaletteFileKind::Act, {}},
      {".act with count 2 and transparent index 1",
       "x.act",
       Act(2, 1),
       PaletteFileKind::Act,
       {{255, 0, 0, 0}, {0, 128, 255, 0}}},
      {"hex with #, comments, blank lines and AARRGGBB",
       "x.txt",
       "; paint.net palette\n#FF0000\n\nff0080ff\n// end\n",
       PaletteFileKind::Hex,
       {{255, 0, 0, 0}, {0, 128, 255, 0}}},
      {"a GIF's global table", "x.gif", gif, PaletteFileKind::Gif, {{255, 0, 0, 0}, {0, 128, 255, 0}}},
      {"a GIF's first local table", "anything", localGif, PaletteFileKind::Gif, {{7, 7, 7, 0}, {255, 0, 0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Both bytes and name matter: x.hex with a JASC header must come back as Jasc, while raw .act
    // bytes have no signature to go by.
    const PaletteFileRead read = ParsePaletteBytes(c.bytes, c.name);
    ASSERT_TRUE(read.ok) << read.problem.toStdString();
    EXPECT_EQ(read.kind, c.kind);
    if (c.colors.empty()) {
      ASSERT_EQ(read.data.colors.size(), 256u);
      EXPECT_EQ(read.data.colors[1], (PALETTEENTRY{0, 128, 255, 0}));
    } else {
      EXPECT_EQ(read.data.colors, c.colors);
    }
  }
  // The table compares only kind and colors, so the transparent index, stored in the last two
  // bytes, is checked here.
  const PaletteFileRead act = ParsePaletteBytes(Act(2, 1), "x.act");
  EXPECT_EQ(act.data.transparentIndex, 1);
  // The text after the three numbers is the color's name.
  EXPECT_EQ(ParsePaletteBytes("GIMP Palette\n1 2 3 Dark\n", "x.gpl").data.names, std::vector<QString>{"Dark"});
}

TEST(PaletteFormats, BadFilesSayWhatIsWrong) {
  QByteArray many = "GIMP Palette\n";
  // One color more than the 256 that the .act row above reads without complaint.
  for (int i = 0; i < 257; ++i) many += "1 2 3\n";
  const struct {
    const char* what;
    const char* name;
    QByteArray bytes;
    const char* problem;
  } cases[] = {
      {"empty", "x.gpl", "", "empty"},
      {"JASC cut short", "x.pal", "JASC-PAL\r\n0100\r\n4\r\n1 2 3\r\n", "ends after 1 of its 4 colors"},
      {"JASC count too large", "x.pal", "JASC-PAL\r\n0100\r\n300\r\n", "300 colors"},
      {"JASC count not a number", "x.pal", "JASC-PAL\r\n0100\r\nmany\r\n", "not a color count"},
      {"JASC value above 255", "x.pal", "JASC-PAL\r\n0100\r\n1\r\n256 0 0\r\n", "line 4 is not a color"},
      {"gpl with 257 colors", "x.gpl", many, "257 colors"},
      {"gpl with text for a colour", "x.gpl", "GIMP Palette\n1 2 3\nred green blue\n",
       "line 3 is not a color: 'red green blue'"},
      {"gpl named but not one", "x.gpl", "# nothing\n", "GIMP Palette"},
      {"hex with a word", "x.hex", "ff0000\nhello\n", "line 2 is not a color: 'hello'"},
      {"hex with 257 colors", "x.hex", QByteArray(257 * 7, 'a').replace("aaaaaaa", "aaaaaa\n"), "257 colors"},
      {"hex of comments only", "x.txt", "; nothing here\n", "no colors"},
      {"act of the wrong size", "x.act", QByteArray(700, 'a'), "768 or 772 bytes"},
      {"act count 0", "x.act", Act(0, 0xFFFF), "count 0"},
      {"act count 300", "x.act", Act(300, 0xFFFF), "count 300"},
      {".pal of neither kind", "x.pal", "some text", "neither a RIFF palette nor a JASC palette"},
      {"RIFF of another form", "x.pal", QByteArray("RIFF\x04\x00\x00\x00WAVE", 12), "RIFF"},
      {"GIF cut in its table", "x.gif", QByteArray("GIF89a\x02\x00\x01\x00\x87\x00\x00\x01\x02", 15),
       "ends before its color table"},
      {"GIF without tables", "x.gif", QByteArray("GIF89a\x02\x00\x01\x00\x00\x00\x00\x3b", 14),
       "no global color table"},
      {"binary named .gif", "x.gif", QByteArray("\x89PNG\r\n", 6), "GIF87a or GIF89a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const PaletteFileRead read = ParsePaletteBytes(c.bytes, c.name);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.problem.contains(QString::fromUtf8(c.problem))) << read.problem.toStdString();
  }
}

TEST(PaletteFormats, FilesOnDiskAndTheKindASaveWrites) {
  QTemporaryDir dir;
  const QString huge = dir.filePath("huge.hex");
  {
    // The inner block closes the file before it is read back by path.
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Resizing gives the file one byte more than the limit without having to write a megabyte.
    ASSERT_TRUE(f.resize(kMaxPaletteFileBytes + 1));
  }
  EXPECT_TRUE(ReadAnyPaletteFile(huge).problem.contains("larger than 1 MB"));
  EXPECT_FALSE(ReadAnyPaletteFile(dir.filePath("missing.gpl")).ok);

  const QString jasc = testsupport::WriteWholeFile(dir.filePath("j.pal"), "JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n");
  const QString riff = dir.filePath("r.pal");
  ASSERT_TRUE(WriteAnyPaletteFile(riff, PaletteFileKind::Riff, Sample(false)));
  const struct {
    QString path;
    // Holds no value where the extension names no kind that can be saved, as with .png.
    std::optional<PaletteFileKind> kind;
  } cases[] = {
      {jasc, PaletteFileKind::Jasc},  // a JASC file replaced keeps its form
      {riff, PaletteFileKind::Riff},
      {dir.filePath("new.pal"), PaletteFileKind::Riff},
      {dir.filePath("n.GPL"), PaletteFileKind::Gimp},
      {dir.filePath("n.act"), PaletteFileKind::Act},
      {dir.filePath("n.hex"), PaletteFileKind::Hex},
      {dir.filePath("n.txt"), PaletteFileKind::Hex},
      {dir.filePath("n.png"), std::nullopt},
  };
  // An existing .pal is judged by its contents, so j.pal stays JASC, while new.pal, which does not
  // exist, becomes RIFF. The extension is matched without regard to case, as n.GPL shows.
  for (const auto& c : cases) EXPECT_EQ(KindForSaving(c.path), c.kind) << c.path.toStdString();
  const PaletteFileRead back = ReadAnyPaletteFile(riff);
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.data.colors, Sample(false).colors);
}

TEST(PaletteFormats, DialogFiltersNameEveryKind) {
  // The strings are installed before the first filter is asked for.
  quillet::InstallQuilletStrings();
  for (const char* pattern : {"*.pal", "*.gpl", "*.act", "*.hex"}) {
    EXPECT_TRUE(PaletteOpenFilter().contains(pattern)) << pattern;
    EXPECT_TRUE(PaletteSaveFilter().contains(pattern)) << pattern;
  }
  // These two are checked in the open filter only; the test says nothing about them for saving.
  for (const char* pattern : {"*.txt", "*.gif"}) EXPECT_TRUE(PaletteOpenFilter().contains(pattern)) << pattern;
}

}  // namespace
