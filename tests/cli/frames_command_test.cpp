// quillet-cli frames: the steps in the order given on the editor's frame commands, checked
// in the written file with giflib; a step that cannot be applied writes nothing.
#include "quillet/cli/cli.h"
#include "tests/support/files.h"
#include "tests/support/gif_builder.h"
#include "tests/support/frame_signature.h"
#include "tests/support/giflib_file.h"

#include <gtest/gtest.h>

#include <gif_lib.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace gifbytes;

namespace {

// Frame k of the fixtures is filled with index k.
using Frames = testsupport::FrameSignature;

// Gives four parallel lists with one entry a frame (fill index, delay, disposal, whether the
// palette is local), so one == checks a whole file.
Frames ReadFrames(const QString& path) { return testsupport::FrameSignatureOfFile(path); }

// Each test gets a new object, and so a folder, a settings folder and an in.gif of its own; no
// test sees files written by another.
class FramesCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests call cli::Run inside this process, so its own environment must point at the test
    // folder; otherwise the settings of the user running the tests could change the results.
    qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
    // Frames 1..4: pixels k, delays 10k, disposals k-1 (1..3 as written), frame 2 on a local palette.
    QByteArray body;
    // For k = 2 this adds a 2 x 2 frame of index 2 with delay 20, disposal 1 and a local palette.
    // The -1 stands for no transparent index. As index, delay and disposal all differ between
    // frames, a frame that lost or swapped one of them on the way shows up.
    for (int k = 1; k <= 4; ++k)
      body +=
          Gce(10 * k, -1, k - 1) +
          Image({.w = 2, .h = 2, .pixels = std::vector<uint8_t>(4, uint8_t(k)), .localBits = k == 2 ? 3 : 0, .mcs = 3});
    m_in = testsupport::WriteWholeFile(m_dir.filePath("in.gif"), Gif(Screen(4, 4, 3, 0) + Netscape(0) + body));
  }
  // Runs the frames command in this process and returns its exit code. Error text lands in m_err
  // for the caller to check; normal output is dropped. The other commands are called through
  // cli::Run directly, since this one puts "frames" in front of the arguments.
  int Run(QStringList args) {
    // Without this, a message left by the previous case could satisfy the next case's check.
    m_err.clear();
    QString out;
    QTextStream o(&out), e(&m_err);
    cli::Io io{o, e};
    args.prepend(QStringLiteral("frames"));
    return cli::Run(args, io);
  }

  QTemporaryDir m_dir;
  QString m_in, m_err;
};

// Each case starts again from the untouched in.gif. Numbers count from 1 and negative ones from
// the end: "1,-2--1" is frame 1 and frames 3 to 4, which leaves frame 2. Delays can be set (=5),
// shifted (=+3 makes 10 into 13) or scaled (=x0.5 makes 40 into 20). In the last case the deletion
// leaves 2 3 4, the move makes it 3 4 2, and then 30 - 100 stops at 0.
TEST_F(FramesCommand, StepsApplyInTheOrderGiven) {
  struct {
    QStringList steps;
    Frames after;
  } const cases[] = {
      {{"--delete", "2"}, {{1, 3, 4}, {10, 30, 40}, {0, 2, 3}, {false, false, false}}},
      {{"--delete", "1,-2--1"}, {{2}, {20}, {1}, {true}}},
      {{"--duplicate", "2"},
       {{1, 2, 2, 3, 4}, {10, 20, 20, 30, 40}, {0, 1, 1, 2, 3}, {false, true, true, false, false}}},
      {{"--move", "1:-1"}, {{2, 3, 4, 1}, {20, 30, 40, 10}, {1, 2, 3, 0}, {true, false, false, false}}},
      {{"--reverse"}, {{4, 3, 2, 1}, {40, 30, 20, 10}, {3, 2, 1, 0}, {false, false, true, false}}},
      {{"--reverse", "2-4"}, {{1, 4, 3, 2}, {10, 40, 30, 20}, {0, 3, 2, 1}, {false, false, false, true}}},
      {{"--delay", "all=5"}, {{1, 2, 3, 4}, {5, 5, 5, 5}, {0, 1, 2, 3}, {false, true, false, false}}},
      {{"--delay", "1-2=+3", "--delay", "-1=x0.5"},
       {{1, 2, 3, 4}, {13, 23, 30, 20}, {0, 1, 2, 3}, {false, true, false, false}}},
      // Order matters: delete the first, then move the new first (old 2) to the end.
      {{"--delete", "1", "--move", "1:3", "--delay", "1=-100"},
       {{3, 4, 2}, {0, 40, 20}, {2, 3, 1}, {false, false, true}}},
  };
  for (const auto& c : cases) {
    const QString out = m_dir.filePath("out.gif");
    // The cases share one output name; with the earlier file gone, a run that writes nothing
    // cannot pass on the previous result.
    QFile::remove(out);
    ASSERT_EQ(Run(QStringList{m_in, "-o", out} + c.steps), 0) << c.steps.join(' ').toStdString() << m_err.toStdString();
    EXPECT_EQ(ReadFrames(out), c.after) << c.steps.join(' ').toStdString();
  }
}

// Covers malformed arguments, frames that do not exist and steps that would empty the animation.
// In the case with two deletions each step is acceptable alone on four frames; the second fails
// because only three are left when it runs.
TEST_F(FramesCommand, RefusedStepsNameTheProblemAndWriteNothing) {
  struct {
    QStringList steps;
    const char* errorPart;
  } const cases[] = {
      {{"--delete", "#0"}, "counted from 0"},
      {{"--reverse", "#1-3"}, "counted from 0"},
      {{"--delete", "1-4"}, "delete every frame"},
      {{"--delete", "1", "--delete", "1-3"}, "delete every frame"},
      {{"--delete", "5"}, "4 frame(s)"},
      {{"--duplicate", "0"}, "no frame 0"},
      {{"--move", "2"}, "FROM:TO"},
      {{"--delay", "10"}, "RANGES=CS"},
      {{"--delay", "1=fast"}, "not a delay"},
      {{"--delay", "3-1=5"}, "runs backwards"},
  };
  const QString out = m_dir.filePath("kept.gif");
  const QByteArray old = "an older file";
  // The target exists before the first run, so the byte comparison below catches a refused command
  // that truncates, replaces or deletes it.
  testsupport::WriteWholeFile(out, old);
  for (const auto& c : cases) {
    EXPECT_EQ(Run(QStringList{m_in, "-o", out} + c.steps), cli::kExitUsage) << c.steps.join(' ').toStdString();
    EXPECT_TRUE(m_err.contains(QLatin1String(c.errorPart))) << m_err.toStdString();
    EXPECT_EQ(testsupport::ReadWholeFile(out), old) << "the file that was there stays";
  }
}

}  // namespace

// export-frames: the frames as PNG files, read back with stb_image.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace {

// A file that cannot be read gives an empty rgba. Two such results have equal pixels, so tests
// that compare two files also need a check that something was read.
struct Png {
  int width = 0, height = 0;
  std::vector<uint32_t> rgba;  // 0xRRGGBBAA per pixel
};

Png ReadPng(const QString& path) {
  Png png;
  int channels = 0;
  // Asking for 4 channels makes stb_image expand whatever the file stores, with alpha 255 where it
  // has none, so the i * 4 steps below fit every PNG.
  uint8_t* data = stbi_load(path.toUtf8().constData(), &png.width, &png.height, &channels, 4);
  if (!data) return png;
  for (int i = 0; i < png.width * png.height; ++i)
    png.rgba.push_back(uint32_t(data[i * 4]) << 24 | uint32_t(data[i * 4 + 1]) << 16 | uint32_t(data[i * 4 + 2]) << 8 |
                       data[i * 4 + 3]);
  // The buffer belongs to the caller after stbi_load; the pixels have been copied by now.
  stbi_image_free(data);
  return png;
}

// The test palette's colour i (gif_builder), opaque.
uint32_t Color(int i) {
  return uint32_t((i * 37) & 255) << 24 | uint32_t((i * 91) & 255) << 16 | uint32_t((i * 13) & 255) << 8 | 0xFF;
}

// Exports the same file twice: by default each PNG shows the whole screen as a viewer would at
// that frame, with --raw only the frame's own rectangle.
TEST_F(FramesCommand, ExportWritesComposedAndRawFrames) {
  // Frame 1 covers the 4 x 4 screen with index 1; frame 2 is 2 x 2 at (1, 1) with index 0
  // transparent: pixels 0 2 / 2 0.
  const QString in = testsupport::WriteWholeFile(
      m_dir.filePath("two.gif"),
      Gif(Screen(4, 4, 2, 0) + Gce(10, -1, 1) + Image({.w = 4, .h = 4, .pixels = std::vector<uint8_t>(16, 1)}) +
          Gce(10, 0, 1) + Image({.w = 2, .h = 2, .pixels = {0, 2, 2, 0}, .x = 1, .y = 1})));
  const QString composed = m_dir.filePath("composed"), raw = m_dir.filePath("raw");
  QString out;
  QTextStream o(&out), e(&m_err);
  cli::Io io{o, e};
  ASSERT_EQ(cli::Run({"export-frames", in, composed}, io), 0) << m_err.toStdString();
  ASSERT_EQ(cli::Run({"export-frames", in, raw, "--raw"}, io), 0) << m_err.toStdString();

  const Png c2 = ReadPng(composed + "/frame-002.png");
  ASSERT_EQ(c2.width, 4);
  ASSERT_EQ(c2.height, 4);
  EXPECT_EQ(c2.rgba[0], Color(1)) << "frame 1 stays beneath";
  // Pixel (1, 1) of the screen is the top left pixel of frame 2, which has the transparent index
  // 0; (2, 1) beside it has index 2 and must cover frame 1.
  EXPECT_EQ(c2.rgba[1 * 4 + 1], Color(1)) << "a transparent pixel shows frame 1";
  EXPECT_EQ(c2.rgba[1 * 4 + 2], Color(2));
  EXPECT_EQ(ReadPng(composed + "/frame-001.png").rgba, std::vector<uint32_t>(16, Color(1)));

  const Png r2 = ReadPng(raw + "/frame-002.png");
  ASSERT_EQ(r2.width, 2);
  ASSERT_EQ(r2.height, 2);
  // The whole value must be 0, so a clear pixel carries no leftover colour beside its zero alpha.
  EXPECT_EQ(r2.rgba, (std::vector<uint32_t>{0, Color(2), Color(2), 0})) << "transparent pixels are clear";
  EXPECT_FALSE(QFile::exists(raw + "/frame-003.png"));

  // The two modes exclude each other, which counts as a usage error.
  EXPECT_EQ(cli::Run({"export-frames", in, raw, "--raw", "--composed"}, io), cli::kExitUsage);
}

}  // namespace

namespace {

// Goes GIF to PNG to GIF to PNG and compares the two sets of PNGs. The GIFs themselves are not
// compared, as the import may store the same picture differently.
TEST_F(FramesCommand, PngRoundTripKeepsEveryPixel) {
  // Three different 4 x 4 frames; the second has clear pixels over the first.
  const QString in = testsupport::WriteWholeFile(
      m_dir.filePath("three.gif"),
      Gif(Screen(4, 4, 2, 0) + Netscape(0) + Gce(10, -1, 1) +
          Image({.w = 4, .h = 4, .pixels = std::vector<uint8_t>(16, 1)}) + Gce(20, 0, 1) +
          Image({.w = 4, .h = 4, .pixels = {0, 2, 2, 0, 2, 0, 0, 2, 3, 3, 3, 3, 0, 0, 0, 0}}) + Gce(30, -1, 1) +
          Image({.w = 4, .h = 4, .pixels = {3, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1, 0, 3, 2, 1, 0}})));
  QString out;
  QTextStream o(&out), e(&m_err);
  cli::Io io{o, e};
  const QString first = m_dir.filePath("first"), again = m_dir.filePath("again"),
                rebuilt = m_dir.filePath("rebuilt.gif");
  ASSERT_EQ(cli::Run({"export-frames", in, first}, io), 0) << m_err.toStdString();
  QStringList pngs;
  // Pads the number to three digits, frame-001.png to frame-003.png, as export-frames names its
  // files.
  for (int k = 1; k <= 3; ++k) pngs << first + QStringLiteral("/frame-%1.png").arg(k, 3, 10, QLatin1Char('0'));
  ASSERT_EQ(
      cli::Run(QStringList{"import-frames"} + pngs + QStringList{"-o", rebuilt, "--delay", "5", "--loop", "2"}, io), 0)
      << m_err.toStdString();
  ASSERT_EQ(cli::Run({"export-frames", rebuilt, again}, io), 0) << m_err.toStdString();
  for (const QString& png : pngs) {
    const Png a = ReadPng(png), b = ReadPng(again + "/" + QFileInfo(png).fileName());
    // Guards the comparison below: two unreadable files would both have no pixels and pass as
    // equal.
    ASSERT_EQ(a.width, 4);
    EXPECT_EQ(a.rgba, b.rgba) << png.toStdString();
  }
  const Frames f = ReadFrames(rebuilt);
  // The source has delays 10, 20 and 30; PNG files bring none, so --delay sets all three.
  EXPECT_EQ(f.delays, (std::vector<int>{5, 5, 5}));

  // Clear pixels of a PNG stay clear: the raw frame 2 (0 transparent) through a GIF and back.
  const QString raw = m_dir.filePath("raw"), rawAgain = m_dir.filePath("rawAgain"), clear = m_dir.filePath("clear.gif");
  ASSERT_EQ(cli::Run({"export-frames", in, raw, "--raw"}, io), 0);
  ASSERT_EQ(cli::Run({"import-frames", raw + "/frame-002.png", "-o", clear}, io), 0) << m_err.toStdString();
  ASSERT_EQ(cli::Run({"export-frames", clear, rawAgain}, io), 0);
  // Frame 2 of the source is the only frame of clear.gif, so it comes back as frame-001.
  const Png before = ReadPng(raw + "/frame-002.png"), after = ReadPng(rawAgain + "/frame-001.png");
  // Makes sure the starting picture has a clear pixel at all; otherwise the equality below would
  // say nothing about transparency.
  EXPECT_EQ(before.rgba[0] & 0xFF, 0u);
  EXPECT_EQ(after.rgba, before.rgba);

  // Refused: a file that is no PNG, frames of different sizes, a colour count out of range.
  const QString notPng = testsupport::WriteWholeFile(m_dir.filePath("no.png"), "not a png");
  const QString gone = m_dir.filePath("gone.gif");
  // Well-formed arguments with unusable files end in kExitFailed, while the bad --colors value
  // further down is a kExitUsage.
  EXPECT_EQ(cli::Run({"import-frames", pngs[0], notPng, "-o", gone}, io), cli::kExitFailed);
  EXPECT_TRUE(m_err.contains("as a PNG file"));
  ASSERT_EQ(cli::Run({"export-frames", m_in, m_dir.filePath("small"), "--raw"}, io), 0);  // 2 x 2 frames
  EXPECT_EQ(cli::Run({"import-frames", pngs[0], m_dir.filePath("small/frame-001.png"), "-o", gone}, io),
            cli::kExitFailed);
  EXPECT_TRUE(m_err.contains("must have the size of the first"));
  EXPECT_EQ(cli::Run({"import-frames", pngs[0], "-o", gone, "--colors", "1"}, io), cli::kExitUsage);
  // One check serves all three refused imports, as they name the same output.
  EXPECT_FALSE(QFile::exists(gone));
}

}  // namespace

// frames --insert: a GIF's frames remapped to the global palette, PNG files quantised.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace {

// One frame of a written file as colours: 0xRRGGBB, or kClearPixel where transparent.
constexpr uint32_t kClearPixel = 0xFF000000u;
// The comparison includes local, so an expected frame written without it also demands that the
// frame uses the global palette.
struct FrameColors {
  std::vector<uint32_t> colors;
  bool local = false;
  bool operator==(const FrameColors&) const = default;
};

// Compares by colour, not index, because inserted frames may be renumbered for another palette. An
// unreadable file gives an empty list.
std::vector<FrameColors> ReadColors(const QString& path) {
  std::vector<FrameColors> frames;
  const testsupport::GifPtr file = testsupport::ReadBack(path);
  if (!file) return frames;
  GifFileType* gif = file.get();
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    const int transparent = testsupport::TransparentIndexOf(gif, i);
    // In a GIF a frame's local palette takes the place of the global one.
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    FrameColors f;
    f.local = image.ImageDesc.ColorMap != nullptr;
    for (int p = 0; p < image.ImageDesc.Width * image.ImageDesc.Height; ++p) {
      const int index = image.RasterBits[p];
      const GifColorType c = map->Colors[index];
      // A colour fills only the low 24 bits, so kClearPixel, with its top byte set, never equals
      // one.
      f.colors.push_back(index == transparent ? kClearPixel
                                                       : uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue);
    }
    frames.push_back(f);
  }
  return frames;
}

// The colour of the fixture's global entry i (gif_builder's table).
uint32_t Entry(int i) {
  return uint32_t((i * 37) & 255) << 16 | uint32_t((i * 91) & 255) << 8 | uint32_t((i * 13) & 255);
}

// Returns the path so that a test can create the file and name it in one expression.
QString WritePng(const QString& path, int w, int h, const std::vector<uint32_t>& rgba) {
  std::vector<uint8_t> bytes;
  for (uint32_t p : rgba) {
    // Highest byte first gives the R, G, B, A order stb expects: 0xB4C83CFF becomes B4 C8 3C FF.
    for (int shift : {24, 16, 8, 0}) bytes.push_back(uint8_t(p >> shift));
  }
  stbi_write_png(path.toUtf8().constData(), w, h, 4, bytes.data(), w * 4);
  return path;
}

TEST_F(FramesCommand, InsertTakesTheFramesOfAGifOrPngs) {
  // A 2 x 2 GIF of its own two colours, each near one of the fixture's: (180, 200, 60) is
  // nearest entry 5, (70, 180, 30) entry 2. Its second frame has index 1 transparent.
  QByteArray screen = Screen(2, 2, 1);
  // A GIF's global palette starts at byte 13, after the 6-byte signature and the 7-byte screen
  // descriptor; two entries of three bytes make the 6 replaced here.
  screen.replace(13, 6, QByteArray("\xB4\xC8\x3C\x46\xB4\x1E", 6));
  const QString more = testsupport::WriteWholeFile(
      m_dir.filePath("more.gif"), Gif(screen + Gce(7, -1, 1) + Image({.w = 2, .h = 2, .pixels = {0, 1, 1, 0}}) +
                                      Gce(8, 1, 2) + Image({.w = 2, .h = 2, .pixels = {0, 1, 1, 1}})));
  // These are 0xRRGGBBAA, as WritePng takes them, while Entry gives 0xRRGGBB, hence the shift.
  // exact6 equals a palette entry; the other two must be moved to their nearest one.
  const uint32_t near5 = 0xB4C83CFF, near2 = 0x46B41EFF, exact6 = (Entry(6) << 8) | 0xFF;
  const QString a = WritePng(m_dir.filePath("a.png"), 2, 2, {near5, near2, near2, near5});
  const QString b = WritePng(m_dir.filePath("b.png"), 2, 1, {0x00000000, exact6});  // left pixel clear
  const uint32_t x = kClearPixel;
  const FrameColors f1{{Entry(1), Entry(1), Entry(1), Entry(1)}}, f4{{Entry(4), Entry(4), Entry(4), Entry(4)}};
  const FrameColors gif1{{Entry(5), Entry(2), Entry(2), Entry(5)}}, gif2{{Entry(5), x, x, x}};
  // POS is the place the first new frame takes: "2:" puts it before old frame 2, while "-1:" and
  // "5:" both append to four frames. In the fourth case a goes to the end first, then b to the
  // front, which gives b 1 2 3 4 a.
  struct {
    QStringList steps;
    std::vector<FrameColors> first, last;  // the frames at the start and at the end of the result
    int count;
  } const cases[] = {
      {{"--insert", "2:" + more}, {f1, gif1, gif2}, {f4}, 6},
      {{"--insert", "1:" + more}, {gif1, gif2, f1}, {f4}, 6},
      {{"--insert", "-1:" + more}, {f1}, {f4, gif1, gif2}, 6},
      {{"--insert", "-1:" + a, "--insert", "1:" + b}, {{{x, Entry(6)}}, f1}, {f4, gif1}, 6},
      // Local palettes: the PNG's own colours, exactly.
      {{"--local-palettes", "--insert", "5:" + a}, {f1}, {f4, {{0xB4C83C, 0x46B41E, 0x46B41E, 0xB4C83C}, true}}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps.join(' ').toStdString());
    const QString out = m_dir.filePath("out.gif");
    QFile::remove(out);
    ASSERT_EQ(Run(QStringList{m_in, "-o", out} + c.steps), 0) << m_err.toStdString();
    const std::vector<FrameColors> frames = ReadColors(out);
    // Must stop the test on a mismatch, as the ranges below would run outside a list that is too
    // short.
    ASSERT_EQ(int(frames.size()), c.count);
    EXPECT_EQ(std::vector<FrameColors>(frames.begin(), frames.begin() + ptrdiff_t(c.first.size())), c.first);
    EXPECT_EQ(std::vector<FrameColors>(frames.end() - ptrdiff_t(c.last.size()), frames.end()), c.last);
  }
  // The GIF's delays and disposals come along.
  const QString out = m_dir.filePath("timed.gif");
  ASSERT_EQ(Run({m_in, "-o", out, "--insert", "-1:" + more}), 0) << m_err.toStdString();
  const Frames timed = ReadFrames(out);
  // The old frames keep their delays, and 7 and 8 from more.gif follow.
  EXPECT_EQ(timed.delays, (std::vector<int>{10, 20, 30, 40, 7, 8}));
  EXPECT_EQ(timed.disposals, (std::vector<int>{0, 1, 2, 3, 1, 2}));
}

// The picture itself can be at fault here, yet each case ends in kExitUsage, unlike import-frames
// with a bad PNG. A file that is not a GIF, such as notes.txt, is reported as an unreadable PNG.
TEST_F(FramesCommand, InsertRefusesWhatItCannotTake) {
  const QString text = testsupport::WriteWholeFile(m_dir.filePath("notes.txt"), "not a picture");
  // 5 pixels wide, one more than the 4 x 4 screen holds.
  const QString big = WritePng(m_dir.filePath("big.png"), 5, 1, std::vector<uint32_t>(5, 0xFFFFFFFF));
  // 12 bytes end inside the screen descriptor, one short of the 13 that come before the palette.
  const QString cut = testsupport::WriteWholeFile(m_dir.filePath("cut.gif"), Gif(Screen(2, 2, 1)).left(12));
  struct {
    QStringList steps;
    const char* errorPart;
  } const cases[] = {
      {{"--insert", "1:" + m_dir.filePath("missing.png")}, "cannot be read as a PNG"},
      {{"--insert", "1:" + text}, "cannot be read as a PNG"},
      {{"--insert", "1:" + big}, "outside this animation's 4 x 4 screen"},
      {{"--insert", "1:" + cut}, "cannot be read"},
      {{"--insert", "7:" + big}, "no frame 7"},
      {{"--insert", big}, "POS:FILE"},
  };
  const QString out = m_dir.filePath("kept.gif");
  const QByteArray old = "an older file";
  testsupport::WriteWholeFile(out, old);
  for (const auto& c : cases) {
    EXPECT_EQ(Run(QStringList{m_in, "-o", out} + c.steps), cli::kExitUsage) << c.steps.join(' ').toStdString();
    EXPECT_TRUE(m_err.contains(QLatin1String(c.errorPart))) << m_err.toStdString();
    EXPECT_EQ(testsupport::ReadWholeFile(out), old) << "the file that was there stays";
  }
}

}  // namespace
