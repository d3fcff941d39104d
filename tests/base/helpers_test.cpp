/*
 * Checks small helpers one by one: number and title formatting, zoom arithmetic, pixel filling,
 * file checks, the file dialog, path splitting and printf-like text. Several tests walk a table of
 * inputs with expected results and stream the input into the failure message, so a bad row can be
 * found. The dialog test has to queue its answers in a ScriptedModal before the call, and
 * afterwards reads back what the dialog was asked for.
 */
#include "quillet/base/helpers.h"

#include "libs/common/format_text.h"
#include "libs/common/format_thousands.h"
#include "libs/common/path_helpers.h"
#include "libs/platform/win_types.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

TEST(FormatThousands, GroupsOfThreeFromTheRight) {
  const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                       {"7", "7"},
                                                       {"999", "999"},
                                                       {"1000", "1,000"},
                                                       {"12345", "12,345"},
                                                       {"123456", "123,456"},
                                                       {"1234567", "1,234,567"},
                                                       {"1234567890", "1,234,567,890"}};
  for (const auto& [in, out] : cases) {
    std::string s = in;
    // The text is changed in place, hence the std::string copy of the table's literal.
    FormatThousands(s);
    EXPECT_EQ(s, out) << in;
  }
}

TEST(ZoomTitle, ReplacesAnExistingZoomOrAppendsOne) {
  // A negative zoom is a reduction, so -4 is shown as 1/4X. An old suffix is replaced, which keeps
  // repeated zooming from piling up suffixes.
  const struct {
    const char* title;
    int zoom;
    const char* expected;
  } cases[] = {
      {"Crop of a.gif", 2, "Crop of a.gif (2X)"},
      {"Crop of a.gif (2X)", -4, "Crop of a.gif (1/4X)"},
      {"Crop of a.gif (1/4X)", 1, "Crop of a.gif (1X)"},
      {"", 8, " (8X)"},
  };
  for (const auto& c : cases) EXPECT_EQ(base::ZoomTitle(c.title, c.zoom), c.expected) << c.title;
}

TEST(ScaleByZoom, MultipliesOrDividesTowardZero) {
  // A positive zoom multiplies, a negative one divides by its size. -7 at -2 must give -3; a right
  // shift would round down to -4.
  const int cases[][3] = {{7, 1, 7}, {7, 3, 21}, {7, -2, 3}, {-7, -2, -3}, {5, -8, 0}, {0, 8, 0}};
  for (const auto& c : cases) EXPECT_EQ(base::ScaleByZoom(c[0], c[1]), c[2]) << c[0] << " at " << c[1];
}

TEST(FillRgbRect, FillsOnlyTheOverlapWithTheBuffer) {
  const QRect buffer(10, 10, 4, 3);  // 4 x 3 pixels at (10, 10)
  std::vector<uint8_t> rgb(4 * 3 * 3, 0);
  // The rectangle starts 2 columns and 1 row into the buffer and runs past its far edges, so 2 x 2
  // pixels are filled. The lowest byte of the colour, 0x11, lands first in each pixel.
  base::FillRgbRect(QRect(12, 11, 10, 10), buffer, rgb.data(), 0x00332211);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      // Rows are packed without padding: 3 bytes a pixel, 12 a row.
      const uint8_t* p = &rgb[size_t(y * 4 + x) * 3];
      bool inside = x >= 2 && y >= 1;
      EXPECT_EQ(p[0], inside ? 0x11 : 0) << x << "," << y;
      EXPECT_EQ(p[1], inside ? 0x22 : 0);
      EXPECT_EQ(p[2], inside ? 0x33 : 0);
    }
}

TEST(FileExists, ReportsSizeAndAbsence) {
  QTemporaryDir dir;
  QString path = dir.filePath("f.bin");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("12345");
  f.close();
  // Starts at a value no check expects, so a call that leaves it alone is noticed.
  uint32_t size = 99;
  EXPECT_TRUE(base::FileExists(path, &size));
  EXPECT_EQ(size, 5u);
  EXPECT_FALSE(base::FileExists(dir.filePath("missing"), &size));
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(base::FileExists("//unreachable-share/x.gif", &size));
}

TEST(ChooseFile, SaveLowersTheExtensionAndPassesTheFilterPairs) {
  testsupport::ScriptedModal modal;
  modal.ExpectFile("/tmp/Some.Folder/Palette.PAL");
  QString buffer;
  ASSERT_EQ(base::ChooseFile(nullptr, true, "Save Palette File", "Palette File (*.pal)|*.pal|", "pal", buffer), 1);
  // Just the extension is lowered; the capitals and the dot in the folder name stay.
  EXPECT_EQ(buffer, "/tmp/Some.Folder/Palette.pal");
  EXPECT_TRUE(modal.LastFileRequest().save);
  EXPECT_TRUE(modal.LastFileRequest().flags & win::OFN_OVERWRITEPROMPT);
  EXPECT_EQ(modal.LastFileRequest().filter, "Palette File (*.pal)|*.pal|");

  modal.ExpectFile("");  // cancelled
  EXPECT_EQ(base::ChooseFile(nullptr, false, "", "All|*.*|", "", buffer), 0);
}

TEST(PathHelpers, SplitAndSlashesAllowAliasedOutputs) {
  QString name, folder;
  common::zfdSplitPathname("/a/b/c.gif", &name, &folder);
  EXPECT_EQ(name, "c.gif");
  EXPECT_EQ(folder, "/a/b/");
  common::zfdSplitPathname("plain.gif", &name, &folder);
  EXPECT_EQ(name, "plain.gif");
  EXPECT_EQ(folder, "");
  QString path = "/x/y/z.pal";
  // Clearing the output before the input is read would lose the path here.
  common::zfdSplitPathname(path, nullptr, &path);  // output is the input itself
  EXPECT_EQ(path, "/x/y/");
  common::zfdDelSlash(path);
  EXPECT_EQ(path, "/x/y");
  common::zfdAddSlash(path);
  // The second call must add nothing.
  common::zfdAddSlash(path);
  EXPECT_EQ(path, "/x/y/");
  QString root = "/";
  // A lone slash is kept, since without it the root would become an empty path.
  common::zfdDelSlash(root);
  EXPECT_EQ(root, "/");
}

TEST(FormatText, PlaceholdersAndConsumedCount) {
  common::MsgArg args[] = {"x", 42, 255};
  size_t used = 0;
  EXPECT_EQ(common::FormatText("%s=%d (%X) %%", args, &used), "x=42 (FF) %");
  // The three placeholders count; %% takes no argument.
  EXPECT_EQ(used, 3u);
  EXPECT_EQ(common::FormatText("%5d|%-3s|%03d", {7, "a", 5}), "    7|a  |005");
  // A placeholder with no argument left prints nothing.
  EXPECT_EQ(common::FormatText("%s and %s", {"one"}), "one and ");
}

}  // namespace
