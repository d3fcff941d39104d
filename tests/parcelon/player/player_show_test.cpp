// Packages built by the packager's writer, played in-process on the offscreen platform with
// a test clock, a recording audio output and a recording URL opener.
#include "parcelon/player/ui/player_show.h"
#include "libs/platform/win_types.h"
#include "parcelon/parcelon_strings.h"
#include "parcelon/picture/message_font.h"
#include "parcelon/player/message_layout.h"
#include "parcelon/player/ui/animation_window.h"
#include "parcelon/player/ui/message_window.h"
#include "parcelon/tools/program_pictures.h"
#include "tests/parcelon/player/player_fixtures.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QSignalSpy>
#include <QTest>

using namespace parcelon;
using parceltest::ExpectedCanvas;

// Built during static initialisation, so the hook is registered before the first test runs.
static testsupport::TestHookRegistrar reg(&InstallParcelonStrings);

namespace {

// Time stands still here until a test writes now, so frame and position checks depend on no real
// delay. The start is 5000 rather than 0, so code that took the raw clock value for elapsed time
// would show the wrong frame.
struct TestClock : IClock {
  int64_t now = 5000;
  int64_t NowMs() override { return now; }
};

// Start pulls the samples at once and keeps no hold on the stream. A second Start overwrites
// format and samples, which is why the tests also check the count in starts.
struct RecordingAudio : IAudioOutput {
  int starts = 0, stops = 0;
  PcmFormat format;
  QByteArray samples;  // the first 64 KiB pulled from the stream
  text::Expected<void, QString> Start(SoundStream sound) override {
    ++starts;
    format = sound.format;
    samples = sound.samples->read(1 << 16);
    return {};
  }
  void Stop() override { ++stops; }
};

struct RecordingUrls : IUrlOpener {
  std::vector<QUrl> opened;
  // Returning true tells the show that the address was opened.
  bool Open(const QUrl& url) override {
    opened.push_back(url);
    return true;
  }
};

// One set of packager options.
using Options = parceltest::ShowOptions;

const QRect kArea(0, 0, 800, 600);
constexpr uint32_t kTextColor = parceltest::kShowTextColor;
const QByteArray kWaveSamples = parceltest::ShowWaveSamples();

// The usual order is Build, Start, then At with times counted from the start. The members show
// points into (clock, audio, urls) are declared before it and so are destroyed after it; keep that
// order when adding seams.
struct ShowTest : ::testing::Test {
  parceltest::ProgramFolder pf;
  TestClock clock;
  RecordingAudio audio;
  RecordingUrls urls;
  PackageTrailer trailer;
  std::unique_ptr<CPlayerShow> show;
  int finished = 0;

  void SetUp() override { parceltest::PutShowFiles(pf); }

  // The fixture's trailer goes along with the options and is read later to find the text box, so
  // it belongs to the latest Build call.
  QString Build(const Options& o, bool logo = false, const QString& message = QStringLiteral("Привет, друг!")) {
    return parceltest::BuildShowPackage(pf, o, logo, message, trailer);
  }

  // Puts the clock back to 5000, the base At counts from, and replaces any earlier show. On
  // failure it returns false with the reason in why, but show stays set, so a test can still check
  // that no animation window exists.
  bool Start(const QString& path, bool translucent, QString* why = nullptr) {
    clock.now = 5000;
    PlayerSeams seams;
    seams.clock = &clock;
    seams.audio = &audio;
    seams.urls = &urls;
    // A fixed number makes the random position predictable: 12345 % 797 = 390 and 12345 % 599 =
    // 365, so code 9 means the point (390, 365).
    seams.random = [] { return 12345u; };
    seams.translucent = translucent;
    show = std::make_unique<CPlayerShow>(path, seams);
    // Connected before Begin, so a Finished signal sent during Begin would be counted too.
    QObject::connect(show.get(), &CPlayerShow::Finished, [this] { ++finished; });
    if (const text::Expected<void, QString> begun = show->Begin(kArea); !begun) {
      if (why) *why = begun.error();
      return false;
    }
    EXPECT_TRUE(QTest::qWaitForWindowExposed(show->Animation()));
    QCoreApplication::processEvents();
    return true;
  }

  // The time is absolute, not a step from the previous call, so a test may also go backwards:
  // At(400) followed by At(350) shows the earlier moment again.
  void At(int64_t msFromStart) {
    clock.now = 5000 + msFromStart;
    show->Animation()->Tick();
  }

  // The window's picture against the browser composition: every pixel in translucent mode;
  // in mask mode the opaque pixels, and the mask must be exactly them.
  void ExpectFrame(int frame, bool translucent) {
    CAnimationWindow* w = show->Animation();
    const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage expected = ExpectedCanvas(frame);
    // Guards the pixel reads below. A failed ASSERT leaves only this helper, and the calling test
    // goes on.
    ASSERT_EQ(shown.size(), expected.size());
    QRegion opaque;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        // Only alpha 255 counts as opaque. In mask mode a pixel with a lower alpha has its colour
        // left unchecked, yet it must still lie outside the mask.
        const bool isOpaque = qAlpha(expected.pixel(x, y)) == 255;
        if (isOpaque) opaque += QRect(x, y, 1, 1);
        if (isOpaque || translucent) {
          EXPECT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << "frame " << frame << " at " << x << "," << y;
        }
      }
    if (!translucent) {
      EXPECT_EQ(w->mask(), opaque) << "frame " << frame;
    }
  }
};

// Where a 4 × 2 window goes in the 800 × 600 area for each code (9: the test's random numbers).
QPoint Expected(uint32_t code) {
  // A window 4 wide and 2 high leaves 796 and 598 as the farthest left and top, and half of each,
  // 398 and 299, centres it. The random entry takes the remainder by 797 and 599 so that both 0
  // and the far edge can occur. The code must be 0 to 9.
  const QPoint points[10] = {{398, 299}, {0, 0},   {0, 299},   {0, 598},   {398, 0},
                             {398, 598}, {796, 0}, {796, 299}, {796, 598}, {12345 % 797, 12345 % 599}};
  return points[code];
}

TEST_F(ShowTest, PackagesPlayAsTheirOptionsSay) {
  // Without a sound font the MIDI row still plays through, but its audio is not checked.
  const bool haveFont = !FindSoundFont().isEmpty();
  // The columns after the name are sound, style, address, address switched on, first and last
  // position code, passes, translucent and manual size. Positions 4 to 5, for example, travel from
  // (398, 0) to (398, 598).
  const Options table[] = {
      {"GIF only, mask", "", "", "", false, 1, 8, 1, false, {}},
      {"translucent, loops twice", "", "", "", false, 8, 1, 2, true, {}},
      {"WAVE, edges", "tune.wav", "", "", false, 2, 7, 1, false, {}},
      {"MIDI, top to bottom", "tune.mid", "", "", false, 4, 5, 1, false, {}},
      {"URL on, corners", "", "", "https://example.org/card", true, 3, 6, 1, false, {}},
      {"URL typed but off", "", "", "https://example.org/card", false, 0, 9, 1, false, {}},
      {"GIF style, URL", "", "box.gif", "mailto:friend@example.org", true, 9, 0, 1, false, {}},
      {"EMF style, manual size", "", "scroll.emf", "", false, 0, 0, 1, true, {300, 200}},
  };
  for (const Options& o : table) {
    SCOPED_TRACE(o.name);
    // Assigned in place, so the recorders keep the addresses that Start hands to the show.
    audio = RecordingAudio();
    urls = RecordingUrls();
    finished = 0;
    ASSERT_TRUE(Start(Build(o), o.translucent));
    CAnimationWindow* w = show->Animation();
    EXPECT_EQ(w->size(), QSize(4, 2));
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(w->Translucent(), o.translucent);
    EXPECT_EQ(w->pos(), Expected(o.first));

    // Frame delays 100, 200, 100 (a delay of 0), 300 ms: one pass is 700 ms.
    const std::pair<int64_t, int> schedule[] = {{0, 0}, {99, 0}, {100, 1}, {300, 2}, {350, 2}, {400, 3}};
    // The times sit on both sides of a change: at 99 ms the first frame still shows, at 100 the
    // second. The third starts at 300 and has gone by 400, which pins its zero delay to 100 ms.
    for (auto [at, frame] : schedule) {
      At(at);
      EXPECT_EQ(w->FrameShown(), frame) << at;
      ExpectFrame(frame, o.translucent);
    }
    // Half of the 700 ms pass. From (0, 0) to (796, 598) the window should be at (398, 299); the
    // check allows one pixel for rounding.
    At(350);
    const QPoint half = (QPointF(Expected(o.first)) + QPointF(Expected(o.last) - Expected(o.first)) * 0.5).toPoint();
    EXPECT_LE((w->pos() - half).manhattanLength(), 1) << "half way through the first pass";

    if (*o.sound) {
      if (QString(o.sound).endsWith(".wav")) {
        EXPECT_EQ(audio.starts, 1);
        EXPECT_EQ(audio.format, (PcmFormat{22050, 2, SampleType::Int16}));
        EXPECT_EQ(audio.samples, kWaveSamples);
      } else if (haveFont) {
        EXPECT_EQ(audio.starts, 1);
        EXPECT_EQ(audio.format, (PcmFormat{44100, 2, SampleType::Int16}));
        EXPECT_FALSE(audio.samples.isEmpty());
      }
    } else {
      EXPECT_EQ(audio.starts, 0);
    }

    if (o.passes == 2) {
      At(700);
      // Passes count from 0, so 1 is the second pass.
      EXPECT_EQ(w->PassShown(), 1);
      ExpectFrame(0, o.translucent);
      EXPECT_EQ(w->pos(), Expected(o.last));  // the travel took one pass; it stays there
      At(1000);
      EXPECT_EQ(w->pos(), Expected(o.last));
    }
    // The first moment after the last pass: 700 ms for one pass, 1400 for two.
    At(700 * o.passes);
    EXPECT_FALSE(w->isVisible()) << "the last pass is over";
    // With a style the message window follows the animation, and Finished waits until that window
    // is closed. Without one, Finished has already come from the tick above.
    if (*o.style) {
      ASSERT_TRUE(show->Message());
      EXPECT_TRUE(show->Message()->isVisible());
      EXPECT_EQ(finished, 0);
      QTest::keyClick(show->Message(), Qt::Key_Return);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_GE(audio.stops, 1);
    std::vector<QUrl> expectedUrls;
    // The row with an address typed but switched off leaves this list empty, so opening it would
    // fail the comparison.
    if (o.urlOn) expectedUrls.push_back(QUrl(o.url));
    EXPECT_EQ(urls.opened, expectedUrls);
    show.reset();
  }
}

// The message in each shipped style: its size, the text in its colour inside the text box
// and nowhere else, in the record's font.
TEST_F(ShowTest, TheMessageWindowShowsTheTextInItsFontAndColor) {
  struct Row {
    const char* style;
    QSize manual;
    QSize expected;
  };
  // An empty manual size leaves the style's own size in force; the last row gives box.gif a manual
  // size that replaces its 160 x 100.
  const Row rows[] = {{"box.gif", {}, {160, 100}}, {"scroll.emf", {}, {200, 140}}, {"box.gif", {320, 200}, {320, 200}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.style);
    Options o;
    o.name = "message";
    o.style = row.style;
    o.manualSize = row.manual;
    ASSERT_TRUE(Start(Build(o, false, QStringLiteral("Привет!")), false));
    QTest::mouseClick(show->Animation(), Qt::LeftButton);  // ends the animation early
    CMessageWindow* m = show->Message();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->size(), row.expected);
    // Centred in the area: a 160 x 100 window lands at (320, 250).
    EXPECT_EQ(m->pos(), QPoint((800 - row.expected.width()) / 2, (600 - row.expected.height()) / 2));
    EXPECT_EQ(m->Look().text, QStringLiteral("Привет!"));
    EXPECT_EQ(QFontInfo(m->Look().font).family(), QStringLiteral("Liberation Sans"));
    // 14 points at 96 pixels per inch are written as a cell height of 18 pixels.
    EXPECT_NEAR(QFontMetrics(m->Look().font).height(), 18, 1);
    const QRect box = TextBoxRect(trailer.constants, row.expected);
    const QImage shown = m->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Grows to enclose the pixels of exactly the text colour; blended edge pixels do not count. If
    // no text is drawn it stays null with height 0, and the minimum height check fails.
    QRect inked;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (shown.pixel(x, y) == qRgb(200, 0, 150)) inked |= QRect(x, y, 1, 1);
    EXPECT_TRUE(box.contains(inked)) << "text outside its box";
    EXPECT_GE(inked.height(), 10);
    EXPECT_LE(inked.height(), 25);
    EXPECT_NEAR(inked.center().x(), box.center().x(), 3);  // centred
    EXPECT_FALSE(m->mask().isEmpty());
    QTest::keyClick(m, Qt::Key_Escape);
    EXPECT_EQ(finished, 1);
    // The fixture's counter is shared by all rows, so it must go back to 0 before the next one.
    finished = 0;
    show.reset();
  }
}

TEST_F(ShowTest, TheLogoShowsForASecondAndFadesOut) {
  // Replaces the animation before Build packs it. One plain 90 x 60 frame (5400 pixels of colour
  // index 1) means that any other colour at the tested corner comes from the logo.
  pf.Put("anim.gif",
         parceltest::Screen(90, 60, 2) + parceltest::PlacedImage(0, 0, 90, 60, std::vector<int>(5400, 1)) + ";");
  pf.Put("logo.gif", MakeLogoGif());
  Options o;
  o.name = "logo";
  o.passes = 0;  // for ever
  ASSERT_TRUE(Start(Build(o, true), false));
  CAnimationWindow* w = show->Animation();
  const QPoint corner(90 - 4 - 8, 60 - 4 - 8);  // inside the logo, bottom-right, a third of the window at most
  const QRgb frame = parceltest::TableColor(1);
  EXPECT_NE(w->Shown().pixel(corner), frame);
  At(900);
  EXPECT_NE(w->Shown().pixel(corner), frame);
  // At 900 ms the logo still covers the corner, and by 1600 the fade is over and the bare frame
  // colour is back.
  At(1600);
  EXPECT_EQ(w->Shown().pixel(corner), frame);
  EXPECT_EQ(w->Shown().pixel(5, 5), frame);
  // An animation that plays for ever has no last pass, so a key press has to end it.
  QTest::keyClick(w, Qt::Key_Escape);
  EXPECT_EQ(finished, 1);
}

TEST_F(ShowTest, AnAddressThatIsNotWebOrMailIsShownNotOpened) {
  Options o;
  o.name = "file URL";
  o.url = "file:///etc/passwd";
  o.urlOn = true;
  ASSERT_TRUE(Start(Build(o), false));
  // The expected message must be scripted before At(700), because the tick that ends the pass
  // brings the message up.
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK, QStringLiteral("file:///etc/passwd"));
  At(700);
  EXPECT_TRUE(urls.opened.empty());
  EXPECT_TRUE(modal.AllUsed());
  EXPECT_EQ(finished, 1);
}

TEST_F(ShowTest, DamagedPackagesAreRefusedWithAReason) {
  const QByteArray good = parceltest::ReadBytes(Build(Options()));
  // The trailer is the last 180 bytes of a package.
  const QByteArray trailerBytes = good.right(180);
  QByteArray garbageGif = good;
  // The animation follows the player program directly, so its signature starts at the player's
  // size.
  garbageGif.replace(pf.player.size(), 6, "NOTGIF");
  // A 65535 × 65535 logical screen: a canvas of 16 GiB, refused before anything is held.
  QByteArray hugeScreen = good;
  // A GIF's logical screen width and height are two bytes each, right after the 6-byte signature,
  // so four 0xFF bytes make both 65535.
  hugeScreen.replace(pf.player.size() + 6, 4, QByteArray(4, char(0xFF)));
  Options styled;
  styled.style = "box.gif";
  QByteArray hugeStyle = parceltest::ReadBytes(Build(styled));
  const qsizetype styleAt = pf.player.size() + parceltest::FourFrameGif().size();
  // The style picture lies right behind the animation. This check stops the test if that layout
  // changes, since the patch below would then damage some other bytes.
  ASSERT_EQ(hugeStyle.mid(styleAt, 3), "GIF");
  hugeStyle.replace(styleAt + 6, 4, QByteArray(4, char(0xFF)));
  const std::pair<const char*, QByteArray> rows[] = {
      {"animation screen 65535 x 65535", hugeScreen},
      {"style screen 65535 x 65535", hugeStyle},
      {"trailer cut", good.chopped(1)},
      {"middle cut out", good.left(pf.player.size() + 10) + trailerBytes},
      {"only a trailer", trailerBytes},
      {"animation is not a GIF", garbageGif},
      {"empty file", QByteArray()},
  };
  for (const auto& [name, bytes] : rows) {
    const QString path = pf.Put("damaged.exe", bytes);
    QString why;
    EXPECT_FALSE(Start(path, false, &why)) << name;
    EXPECT_FALSE(why.isEmpty()) << name;
    // A refused package must leave no window behind, even though the show object itself exists.
    EXPECT_EQ(show->Animation(), nullptr) << name;
  }
}

}  // namespace
