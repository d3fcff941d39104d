/*
 * Checks the packager's decisions that can be made without its dialog: what a typed number or a
 * path means, how large the package will be, where a style picture is drawn and which mode the
 * program starts in. Most cases are plain calls with expected values. Those that need files make
 * them in a ProgramFolder, and the startup case swaps in a fake authoring window through a shared
 * pointer, which it must clear before the fake goes away.
 */
#include "parcelon/packager_options.h"
#include "libs/platform/win_types.h"
#include "parcelon/authoring_window.h"
#include "parcelon/parcelon_strings.h"
#include "parcelon/startup.h"
#include "parcelon/style_files.h"
#include "tests/parcelon/package_files.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

using namespace parcelon;

static testsupport::TestHookRegistrar reg(&InstallParcelonStrings);

namespace {

// Find answers from a flag the test flips, and Enable keeps its calls in order, so a test can
// compare the whole history and also notice a call too many.
struct FakeAuthoring : AuthoringWindow {
  bool present = false;
  std::vector<bool> enables;
  bool Find() override { return present; }
  void Enable(bool enable) override { enables.push_back(enable); }
};

TEST(PackagerOptions, KindsAndPositions) {
  // The dotted ending decides, in either case of letters; a bare "wav" without a dot and the
  // longer ".midi" give 0.
  const std::pair<const char*, uint32_t> sounds[] = {{"a.WAV", 4}, {"b.wav", 4}, {"c.MID", 5}, {"d.mid", 5},
                                                     {"e.mp3", 0}, {"wav", 0},   {"f.midi", 0}};
  for (auto [path, kind] : sounds) EXPECT_EQ(SoundKindOfPath(QString::fromLatin1(path)), kind) << path;
  // Entry 0 maps to 9 and each later entry to its own number less one, so entry 5 gives code 4.
  const uint32_t codes[] = {9, 0, 1, 2, 3, 4, 5, 6, 7, 8};
  for (int entry = 0; entry < 10; ++entry) EXPECT_EQ(PositionCodeOfEntry(entry), codes[entry]);
}

TEST(PackagerOptions, NumbersInRange) {
  struct Case {
    const char* text;
    bool ok;
    int value;
  } cases[] = {{"0", true, 0}, {"65535", true, 65535}, {"65536", false, 0}, {"-1", false, 0},
               {"", false, 0}, {"12a", false, 0},      {" 7 ", true, 7},    {"99999999999999", false, 0}};
  for (const Case& c : cases) {
    // The start value lies outside the range, so a success that stored nothing would show up in
    // the comparison below.
    int v = -5;
    EXPECT_EQ(ParseRangedInt(QString::fromLatin1(c.text), 0, 65535, &v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(v, c.value);
    }
  }
}

TEST(PackagerOptions, DefaultFontAndPointSize) {
  LOGFONTA f = DefaultMessageFont(96);
  // 1344 / 72 is 18.67, and the integer height drops the fraction.
  EXPECT_EQ(f.lfHeight, 18);  // 96 × 14 / 72
  EXPECT_EQ(f.lfWeight, 190);
  EXPECT_STREQ(f.lfFaceName, "Arial");
  EXPECT_EQ(f.lfItalic + f.lfCharSet + f.lfWidth, 0);
  EXPECT_EQ(PointSizeOfHeight(-16, 96), 12);
  // 18 × 72 / 96 is 13.5 and rounds up, so the default font's truncated height still reads back as
  // 14 points.
  EXPECT_EQ(PointSizeOfHeight(18, 96), 14);
}

TEST(PackagerOptions, SizeEstimateAndItsLabel) {
  parceltest::ProgramFolder pf;  // player 300, logo 46 bytes
  SizeInputs in;
  in.programFolder = pf.folder;
  in.gifPath = pf.Put("a.gif", QByteArray(100, 'g'));
  in.soundPath = pf.Path("missing.wav");  // counts 0
  in.urlBytes = 5;
  in.messageBytes = 7;
  // The 180 is the trailer's size; standalone keeps its default here, and the logo is counted. The
  // sum is 638.
  EXPECT_EQ(EstimatePackageSize(in), 300u + 100 + 46 + 180 + 5 + 7);
  in.standalone = false;
  in.stylePath = pf.Put("msgfiles/s.emf", QByteArray(20, 'e'));
  // Without standalone the logo's 46 bytes drop out and the style's 20 come in: 638 - 46 + 20 =
  // 612.
  EXPECT_EQ(EstimatePackageSize(in), 300u + 100 + 180 + 5 + 7 + 20);
  EXPECT_EQ(SizeLabelText(999), QStringLiteral("999 Bytes"));
  EXPECT_EQ(SizeLabelText(1000), QStringLiteral("1,000 Bytes"));
  EXPECT_EQ(SizeLabelText(1234567), QStringLiteral("1,234,567 Bytes"));
}

TEST(StyleFiles, ListKeepsOnlyMetafilesAndGifs) {
  parceltest::ProgramFolder pf;
  for (const char* name : {"a.gif", "b.EMF", "notes.txt", "c.Gif", "emf", "d.emf.bak"})
    pf.Put(QStringLiteral("msgfiles/") + name, "x");
  QStringList names = ListStyleFiles(pf.Path("msgfiles"));
  // Sorted first, so the comparison doesn't depend on the order of the listing.
  names.sort();
  EXPECT_EQ(names, QStringList({"a.gif", "b.EMF", "c.Gif"}));
}

TEST(StyleFiles, FittedRectangleAndBoxSize) {
  // The smaller side is m = 90. Odd remainders are halved downwards: a height of 45 leaves 63, so
  // the top is 31.
  const QRect area(0, 0, 90, 108);
  struct Case {
    QSize box;
    QRect fitted;
  } cases[] = {
      {{1000, 1000}, {0, 9, 90, 90}},  // a square of the smaller side, centred
      {{400, 200}, {0, 31, 90, 45}},   // m wide and m / 2 high
      {{50, 1000}, {42, 9, 5, 90}},    // 4.5 rounds to 5
  };
  for (const Case& c : cases) EXPECT_EQ(FitStyleRect(area, c.box), c.fitted) << c.box.width() << "x" << c.box.height();
  EXPECT_EQ(PreviewBoxSize(true, "400", "200"), QSize(1000, 1000));
  EXPECT_EQ(PreviewBoxSize(false, "400", "200"), QSize(400, 200));
  // Unusable text falls back to the square of the default size, so there is still a shape to fit.
  EXPECT_EQ(PreviewBoxSize(false, "49", "abc"), QSize(1000, 1000));
  EXPECT_EQ(FontDescription("Arial", 14), QStringLiteral("[Arial, 14]"));
}

TEST(StyleFiles, GifFrameRectangle) {
  // A frame covering its screen fills the fitted rectangle whatever the proportions.
  EXPECT_EQ(GifFrameRect(QRect(0, 9, 90, 90), QSize(100, 50), QRect(0, 0, 100, 50)), QRect(0, 9, 90, 90));
  EXPECT_EQ(GifFrameRect(QRect(3, 31, 90, 45), QSize(200, 100), QRect(0, 0, 200, 100)), QRect(3, 31, 90, 45));
  // A smaller frame is scaled by fitted / frame size: sx 4.5, sy 9; top moves by
  // (90 - 9 * 50 + 1) / 2 = -179.5, truncated to -179; then 9 * 5 further down.
  EXPECT_EQ(GifFrameRect(QRect(0, 0, 90, 90), QSize(100, 50), QRect(10, 5, 20, 10)), QRect(45, -134, 90, 90));
  // The scale divides by the frame's size, so a frame without width gives a null rectangle.
  EXPECT_TRUE(GifFrameRect(QRect(0, 0, 90, 90), QSize(4, 4), QRect(0, 0, 0, 4)).isNull());
}

TEST(Startup, ModesFromCommandLineAndWindow) {
  parceltest::ProgramFolder pf;
  const QString gif = pf.Put("anim.gif", "GIF89a");
  FakeAuthoring authoring;
  SetAuthoringWindow(&authoring);
  StartupDecision d = DecideStartup(QString());
  EXPECT_TRUE(d.run && !d.exportMode);
  authoring.present = true;
  d = DecideStartup(QString());  // no path: standalone even with the window there
  EXPECT_TRUE(d.run && !d.exportMode);
  d = DecideStartup(gif);
  EXPECT_TRUE(d.run && d.exportMode);
  EXPECT_EQ(d.gifPath, gif);
  // A single entry: the two calls without a path left the window alone, and export mode disabled
  // it once.
  EXPECT_EQ(authoring.enables, std::vector<bool>({false}));
  authoring.present = false;
  d = DecideStartup(gif);
  EXPECT_TRUE(d.run && !d.exportMode);
  EXPECT_EQ(d.gifPath, gif);  // standalone: the dialog starts with it, editable
  {
    testsupport::ScriptedModal modal;
    // One message for each of the two refused paths below, the missing file and the folder name.
    modal.ExpectMessage(win::IDOK, QStringLiteral("The image file doesn't exist."));
    modal.ExpectMessage(win::IDOK, QStringLiteral("The image file doesn't exist."));
    EXPECT_FALSE(DecideStartup(pf.Path("gone.gif")).run);
    EXPECT_FALSE(DecideStartup(pf.Path("msgfiles")).run);
    EXPECT_EQ(modal.Messages()[0].caption, QStringLiteral("Warning"));
  }
  // The fake is a local variable, so the shared pointer must not outlive this test.
  SetAuthoringWindow(nullptr);
}

}  // namespace
