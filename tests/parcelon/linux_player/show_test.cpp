// Packages built by the packager's writer, shown by the self-contained player's show in
// process: a test clock, a desktop that records its windows (picture, shape, place), a
// recording audio output and opener. The same table of packages as the Qt player's.
#include "parcelon/format/package_reader.h"
#include "parcelon/linux_player/package_show.h"
#include "parcelon/show/text_codec.h"
#include "parcelon/tools/program_pictures.h"
#include "tests/parcelon/player/player_fixtures.h"

#include <gtest/gtest.h>

using namespace parcelon;
using show::IntPoint;
using show::RasterImage;

namespace {

struct TestClock : show::IShowClock {
  int64_t now = 5000;
  int64_t NowMs() override { return now; }
};

struct FakeWindow : show::IShowWindow {
  int width, height;
  RasterImage picture;
  std::vector<uint8_t> shape;  // the last shape set (empty: none)
  IntPoint at;
  bool visible = false;
  FakeWindow(int w, int h) : width(w), height(h) {}
  void Present(const RasterImage& p, bool reshape) override {
    picture = p;
    if (reshape) shape = show::OpaqueMask(p);
  }
  void Move(IntPoint p) override { at = p; }
  void Show(IntPoint p) override { at = p, visible = true; }
  void Hide() override { visible = false; }
};

struct FakeDesktop : show::IShowDesktop {
  bool translucent = false;
  std::vector<FakeWindow*> windows;  // in creation order, owned by the show
  std::unique_ptr<show::IShowWindow> CreateWindow(int w, int h) override {
    auto window = std::make_unique<FakeWindow>(w, h);
    windows.push_back(window.get());
    return window;
  }
  bool Translucent() const override { return translucent; }
  show::IntRect Area() const override { return {0, 0, 800, 600}; }
};

struct RecordingAudio : show::IAudioOutput {
  int starts = 0, stops = 0;
  show::PcmFormat format;
  std::string samples;  // the first 64 KiB pulled from the sound
  std::string failure;
  void Start(show::SoundOpener open, std::function<void(const std::string&)> failed) override {
    ++starts;
    show::SoundResult opened = open();
    if (!opened) return failed(opened.error()), void(failure = opened.error());
    const std::unique_ptr<show::ISampleSource> sound = std::move(*opened);
    format = sound->Format();
    samples.resize(1 << 16);
    size_t got = 0, n;
    while (got < samples.size() &&
           (n = sound->Read(reinterpret_cast<uint8_t*>(samples.data()) + got, samples.size() - got)) > 0)
      got += n;
    samples.resize(got);
  }
  void Stop() override { ++stops; }
};

struct RecordingUrls : show::IUrlOpener {
  std::vector<std::string> opened;
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
};

using Options = parceltest::ShowOptions;

constexpr uint32_t kTextColor = parceltest::kShowTextColor;
const QByteArray kWaveSamples = parceltest::ShowWaveSamples();

struct LinuxShowTest : ::testing::Test {
  parceltest::ProgramFolder pf;
  TestClock clock;
  FakeDesktop desktop;
  RecordingAudio audio;
  RecordingUrls urls;
  std::vector<std::string> reports;
  PackageTrailer trailer;
  std::unique_ptr<show::CShow> show;

  void SetUp() override { parceltest::PutShowFiles(pf); }

  QString Build(const Options& o, bool logo = false, const QString& message = QStringLiteral("Привет, друг!")) {
    return parceltest::BuildShowPackage(pf, o, logo, message, trailer);
  }

  // Lays the package out and makes its show; false with the reason when it is refused.
  bool Start(const QString& path, bool translucent, std::string* why = nullptr) {
    clock.now = 5000;
    desktop = FakeDesktop();
    desktop.translucent = translucent;
    reports.clear();
    const std::string file = path.toStdString();
    const PackageBytes bytes = linuxplayer::OpenPackage(file);
    const text::Expected<PackageLayout, std::string> layout = ReadPackageLayout(bytes);
    if (!layout) {
      if (why) *why = layout.error();
      return false;
    }
    text::Expected<show::ShowPlan, std::string> plan =
        linuxplayer::MakeShowPlan(file, bytes, *layout, [this](const std::string& l) { reports.push_back(l); });
    if (!plan) {
      if (why) *why = plan.error();
      return false;
    }
    show::ShowSeams seams;
    seams.clock = &clock;
    seams.desktop = &desktop;
    seams.audio = &audio;
    seams.urls = &urls;
    seams.random = [] { return 12345u; };
    seams.report = [this](const std::string& l) { reports.push_back(l); };
    show = std::make_unique<show::CShow>(std::move(*plan), seams);
    show->Begin();
    return true;
  }

  FakeWindow& Animation() { return *desktop.windows.at(0); }
  FakeWindow& Message() { return *desktop.windows.back(); }

  void At(int64_t msFromStart) {
    clock.now = 5000 + msFromStart;
    show->Tick();
  }

  // The window's picture against the browser composition: every pixel when translucent;
  // with a shape the opaque pixels, and the shape must be exactly them.
  void ExpectFrame(int frame, bool translucent) {
    const FakeWindow& w = Animation();
    const QImage expected = parceltest::ExpectedCanvas(frame);
    ASSERT_EQ(w.picture.Width(), 4);
    ASSERT_EQ(w.picture.Height(), 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) {
        const bool opaque = qAlpha(expected.pixel(x, y)) == 255;
        if (opaque || translucent) {
          EXPECT_EQ(w.picture.Pixel(x, y), expected.pixel(x, y)) << "frame " << frame << " at " << x << "," << y;
        }
        if (!translucent) {
          EXPECT_EQ(bool(w.shape.at(size_t(y)) & (1 << x)), opaque)
              << "shape of frame " << frame << " at " << x << "," << y;
        }
      }
    if (translucent) {
      EXPECT_TRUE(w.shape.empty());
    }
  }

  // The bounding box of the pixels at least half in the text colour, RGB(200, 0, 150), over
  // any of the styles' light backgrounds; no colour of the pictures themselves passes.
  static show::IntRect Inked(const RasterImage& image) {
    int l = INT32_MAX, t = INT32_MAX, r = -1, b = -1;
    const auto ink = [](uint32_t p) {
      return ((p >> 16) & 0xFF) >= 190 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) > 100;
    };
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x)
        if (ink(image.Pixel(x, y))) l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
    return r < 0 ? show::IntRect{} : show::IntRect{l, t, r - l + 1, b - t + 1};
  }
  static bool Inside(const show::IntRect& inner, const show::IntRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.Right() <= outer.Right() &&
           inner.Bottom() <= outer.Bottom();
  }
};

// Where a 4 × 2 window goes in the 800 × 600 area for each code (9: the test's random numbers).
IntPoint Expected(uint32_t code) {
  const IntPoint points[10] = {{398, 299}, {0, 0},   {0, 299},   {0, 598},   {398, 0},
                               {398, 598}, {796, 0}, {796, 299}, {796, 598}, {12345 % 797, 12345 % 599}};
  return points[code];
}

TEST_F(LinuxShowTest, PackagesPlayAsTheirOptionsSay) {
  const Options table[] = {
      {"GIF only, shape", "", "", "", false, 1, 8, 1, false, {}},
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
    audio = RecordingAudio();
    urls = RecordingUrls();
    ASSERT_TRUE(Start(Build(o), o.translucent));
    FakeWindow& w = Animation();
    EXPECT_EQ(w.width, 4);
    EXPECT_EQ(w.height, 2);
    EXPECT_TRUE(w.visible);
    EXPECT_EQ(w.at, Expected(o.first));

    // Frame delays 100, 200, 100 (a delay of 0), 300 ms: one pass is 700 ms.
    const std::pair<int64_t, int> schedule[] = {{0, 0}, {99, 0}, {100, 1}, {300, 2}, {350, 2}, {400, 3}};
    for (auto [at, frame] : schedule) {
      At(at);
      EXPECT_EQ(show->FrameShown(), frame) << at;
      ExpectFrame(frame, o.translucent);
    }
    At(350);
    const IntPoint from = Expected(o.first), to = Expected(o.last);
    EXPECT_LE(std::abs(w.at.x - (from.x + to.x) / 2) + std::abs(w.at.y - (from.y + to.y) / 2), 1) << "half way";

    if (*o.sound) {
      EXPECT_EQ(audio.starts, 1);
      if (QString(o.sound).endsWith(".wav")) {
        EXPECT_EQ(audio.format, (show::PcmFormat{22050, 2, show::SampleType::Int16}));
        EXPECT_EQ(audio.samples, kWaveSamples.toStdString());
      } else {  // FluidSynth with a sound font, or our own synthesiser: always a tune
        EXPECT_EQ(audio.format, (show::PcmFormat{44100, 2, show::SampleType::Int16}));
        EXPECT_FALSE(audio.samples.empty());
        EXPECT_NE(audio.samples.find_first_not_of('\0'), std::string::npos) << "not silence";
      }
    } else {
      EXPECT_EQ(audio.starts, 0);
    }

    if (o.passes == 2) {
      At(700);
      EXPECT_EQ(show->PassShown(), 1);
      ExpectFrame(0, o.translucent);
      EXPECT_EQ(w.at, to);  // the travel took one pass; it stays there
      At(1000);
      EXPECT_EQ(w.at, to);
    }
    At(700 * o.passes);
    EXPECT_FALSE(w.visible) << "the last pass is over";
    if (*o.style) {
      ASSERT_TRUE(show->MessageVisible());
      EXPECT_TRUE(Message().visible);
      EXPECT_FALSE(show->Finished());
      show->Key(show::ShowKey::Enter);
      EXPECT_FALSE(Message().visible);
    }
    EXPECT_TRUE(show->Finished());
    EXPECT_FALSE(show->Damaged());
    EXPECT_GE(audio.stops, 1);
    std::vector<std::string> expectedUrls;
    if (o.urlOn) expectedUrls.push_back(o.url);
    EXPECT_EQ(urls.opened, expectedUrls);
    EXPECT_TRUE(reports.empty()) << reports.front();
    show.reset();
  }
}

// The loop number is how many times the animation plays again: 0 once, 1 twice; "for ever"
// until the user ends it.
TEST_F(LinuxShowTest, TheLoopNumberCountsPlaysAfterTheFirst) {
  const std::pair<uint32_t, int> rows[] = {{0, 1}, {1, 2}, {3, 4}};
  for (auto [loopCount, passes] : rows) {
    SCOPED_TRACE(loopCount);
    Options o;
    o.passes = passes;
    ASSERT_TRUE(Start(Build(o), false));
    EXPECT_EQ(trailer.loopCount, loopCount);
    for (int64_t t = 0; t < 700 * passes; t += 50) At(t);
    At(700 * passes - 1);
    EXPECT_TRUE(show->AnimationVisible());
    EXPECT_EQ(show->PassShown(), passes - 1);
    At(700 * passes);
    EXPECT_TRUE(show->Finished());
  }
  Options endless;
  endless.passes = 0;
  ASSERT_TRUE(Start(Build(endless), false));
  for (int64_t t = 0; t <= 70000; t += 350) At(t);
  EXPECT_TRUE(show->AnimationVisible());
  EXPECT_EQ(show->PassShown(), 100);
  show->Key(show::ShowKey::Escape);
  EXPECT_TRUE(show->Finished());
}

// The message in each shipped style: its size and place, the text in its colour inside the
// style's text area (inside the scroll's parchment, not on its rollers or seal), in the
// embedded face at the record's height; a long text wraps and shrinks to stay inside.
TEST_F(LinuxShowTest, TheMessageStaysInsideItsStylesTextArea) {
  struct Row {
    const char* style;
    QSize manual, expected;
    show::IntRect area;  // the style's open part at that size
  };
  const Row rows[] = {
      {"box.gif", {}, {160, 100}, {10, 27, 140, 62}},
      {"scroll.emf", {}, {200, 140}, {40, 18, 120, 90}},
      {"cloud.emf", {}, {200, 150}, {42, 38, 116, 64}},
      {"box.gif", {320, 200}, {320, 200}, {20, 54, 280, 124}},
      {"scroll.emf", {400, 280}, {400, 280}, {80, 36, 240, 180}},
  };
  const QString longText = QStringLiteral(
      "Поздравляем с праздником! Пусть этот год принесёт много радости, тепла и удачи, а все мечты сбудутся.");
  for (const Row& row : rows)
    for (const QString& text : {QStringLiteral("Привет!"), longText}) {
      SCOPED_TRACE(std::string(row.style) + " " + std::to_string(row.expected.width()) + " " +
                   text.left(8).toStdString());
      Options o;
      o.style = row.style;
      o.manualSize = row.manual;
      ASSERT_TRUE(Start(Build(o, false, text), false));
      show->Click();  // ends the animation early
      ASSERT_TRUE(show->MessageVisible());
      const FakeWindow& m = Message();
      EXPECT_EQ(m.width, row.expected.width());
      EXPECT_EQ(m.height, row.expected.height());
      EXPECT_EQ(m.at, (IntPoint{(800 - m.width) / 2, (600 - m.height) / 2}));
      EXPECT_EQ(show->Message()->look.textArea, row.area);
      const show::TextLayout& layout = show->MessageLayout();
      EXPECT_TRUE(layout.fits);
      const show::IntRect inked = Inked(m.picture);
      ASSERT_FALSE(inked.Empty());
      EXPECT_TRUE(Inside(inked, row.area))
          << "text outside its area: " << inked.left << "," << inked.top << " " << inked.width << "x" << inked.height;
      if (text.size() < 10) {
        // 14 points at 96 pixels per inch are written as a cell height of 18 pixels: the em of
        // Liberation Sans (ascent 1854, descent 434 of 2048 units) is then 16.1 pixels.
        EXPECT_NEAR(layout.emPixels, 18 * 2048.0 / (1854 + 434), 0.05);
        EXPECT_EQ(layout.lines.size(), 1u);
        EXPECT_NEAR(inked.left + inked.width / 2.0, row.area.left + row.area.width / 2.0, 3) << "centred";
      } else {
        EXPECT_GT(layout.lines.size(), 1u) << "wrapped";
      }
      EXPECT_FALSE(m.shape.empty());
      show->Key(show::ShowKey::Escape);
      EXPECT_TRUE(show->Finished());
      show.reset();
    }
}

// Text that is not valid UTF-8 is Windows-1251 (packages made on Russian Windows).
TEST_F(LinuxShowTest, AMessageInWindows1251IsReadAsCyrillic) {
  Options o;
  o.style = "scroll.emf";
  ASSERT_TRUE(Start(Build(o), false));
  QByteArray bytes = parceltest::ReadBytes(pf.Path("out.exe"));
  const QByteArray utf8 = QStringLiteral("Привет, друг!").toUtf8();
  const QByteArray cp1251 = QByteArray::fromHex("cff0e8e2e5f22c20e4f0f3e321");  // the same in 1251
  const qsizetype at = bytes.lastIndexOf(utf8);
  ASSERT_GT(at, 0);
  QByteArray patched = bytes.left(at) + cp1251 + bytes.mid(at + utf8.size(), bytes.size() - at - utf8.size() - 180);
  PackageTrailer t;
  std::memcpy(&t, bytes.constData() + bytes.size() - 180, 180);
  t.messageLength = uint32_t(cp1251.size());
  patched += QByteArray(reinterpret_cast<const char*>(&t), 180);
  ASSERT_TRUE(Start(pf.Put("cp1251.exe", patched), false));
  show->Click();
  ASSERT_TRUE(show->MessageVisible());
  EXPECT_EQ(show->Message()->look.text, show::DecodeUtf8(utf8.toStdString()));
}

TEST_F(LinuxShowTest, TheLogoShowsForASecondAndFadesOut) {
  pf.Put("anim.gif",
         parceltest::Screen(90, 60, 2) + parceltest::PlacedImage(0, 0, 90, 60, std::vector<int>(5400, 1)) + ";");
  pf.Put("logo.gif", MakeLogoGif());
  Options o;
  o.passes = 0;
  ASSERT_TRUE(Start(Build(o, true), false));
  const IntPoint corner{90 - 4 - 8, 60 - 4 - 8};  // inside the logo, bottom-right, a third of the window at most
  const uint32_t frame = parceltest::TableColor(1);
  EXPECT_NE(Animation().picture.Pixel(corner.x, corner.y), frame);
  At(900);
  EXPECT_NE(Animation().picture.Pixel(corner.x, corner.y), frame);
  At(1600);
  EXPECT_EQ(Animation().picture.Pixel(corner.x, corner.y), frame);
  EXPECT_EQ(Animation().picture.Pixel(5, 5), frame);
  show->Key(show::ShowKey::Escape);
  EXPECT_TRUE(show->Finished());
}

TEST_F(LinuxShowTest, AnAddressThatIsNotWebOrMailIsShownNotOpened) {
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "example.org", "http://"}) {
    SCOPED_TRACE(address);
    Options o;
    o.url = address;
    o.urlOn = true;
    ASSERT_TRUE(Start(Build(o), false));
    At(700);
    EXPECT_TRUE(urls.opened.empty());
    ASSERT_TRUE(show->MessageVisible()) << "the user sees where it pointed";
    EXPECT_NE(show::EncodeUtf8(show->Message()->look.text).find(address), std::string::npos);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(address), std::string::npos);
    show->Click();
    EXPECT_TRUE(show->Finished());
    EXPECT_TRUE(urls.opened.empty());
  }
}

TEST_F(LinuxShowTest, DamagedPackagesAreRefusedWithAReason) {
  const QByteArray good = parceltest::ReadBytes(Build(Options()));
  const QByteArray trailerBytes = good.right(180);
  QByteArray garbageGif = good;
  garbageGif.replace(pf.player.size(), 6, "NOTGIF");
  const std::pair<const char*, QByteArray> rows[] = {
      {"trailer cut", good.chopped(1)}, {"middle cut out", good.left(pf.player.size() + 10) + trailerBytes},
      {"only a trailer", trailerBytes}, {"animation is not a GIF", garbageGif},
      {"empty file", QByteArray()},
  };
  for (const auto& [name, bytes] : rows) {
    std::string why;
    EXPECT_FALSE(Start(pf.Put("damaged.exe", bytes), false, &why)) << name;
    EXPECT_FALSE(why.empty()) << name;
  }
}

// Damaged image data (a bad code in the third frame's pixels) is found when that frame is
// due: the show stops there and says so, and the program then ends with the damage code.
TEST_F(LinuxShowTest, DamagedAnimationDataEndsTheShowAsDamaged) {
  QByteArray gif = parceltest::FourFrameGif();
  // The third image's data: after its descriptor (",", 8 bytes, packed) and code size.
  const qsizetype third = gif.indexOf(',', gif.indexOf(',', gif.indexOf(',') + 1) + 1);
  ASSERT_GT(third, 0);
  gif[third + 11] = char(0xFF);  // the first codes: far above the next free one
  gif[third + 12] = char(0xFF);
  pf.Put("anim.gif", gif);
  ASSERT_TRUE(Start(Build(Options()), false));
  At(100);
  EXPECT_EQ(show->FrameShown(), 1);
  EXPECT_FALSE(show->Finished());
  At(300);
  EXPECT_TRUE(show->Finished());
  EXPECT_TRUE(show->Damaged());
  EXPECT_FALSE(Animation().visible);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("damaged"), std::string::npos);
}

}  // namespace
