// The Windows player (exe-win.qxe) run under Wine on the X server xvfb-run gives the test,
// over packages built by the packager's writer. One Wine prefix in a temporary folder for
// the whole run (its first start is the slow part). The player's trace lines
// (PARCELON_PLAYER_TRACE) say when a window is up; what is on the screen is read back from
// the X server (xwininfo, import) and compared with the Linux player's composition.
#include "parcelon/package_writer.h"
#include "parcelon/player/frame_composer.h"
#include "parcelon/tools/program_pictures.h"
#include "tests/parcelon/package_files.h"
#include "tests/parcelon/player/player_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

using namespace parcelon;
using parceltest::TableColor;

namespace {

const QString kBin = QStringLiteral(PARCELON_BIN_DIR "/");

// The Wine prefix, the recording browser and the environment every run gets.
struct WineWorld {
  QTemporaryDir dir;
  QString prefix, opened;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  bool ready = false;

  WineWorld() {
    prefix = dir.path() + "/prefix";
    opened = dir.path() + "/opened.txt";
    // Wine hands web addresses to the host's xdg-open and mail addresses to xdg-email:
    // recording ones first on the path.
    QDir(dir.path()).mkdir("bin");
    for (const char* name : {"/bin/xdg-open", "/bin/xdg-email"}) {
      const QString opener = dir.path() + name;
      parceltest::WriteBytes(opener, QByteArray("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '") + opened.toUtf8() + "'\n");
      QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    env.insert("PATH", dir.path() + "/bin:" + env.value("PATH"));
    env.insert("WINEPREFIX", prefix);
    env.insert("WINEDEBUG", "-all");
    env.insert("WINEDLLOVERRIDES", "mscoree,mshtml=");  // no Mono or Gecko installer
    env.insert("PARCELON_PLAYER_TRACE", "1");
    env.remove("QT_QPA_PLATFORM");
    // A persistent server for the prefix, so that each player run starts in a second.
    QDir().mkpath(prefix);
    QProcess server;
    server.setProcessEnvironment(env);
    server.start("wineserver", {"-p"});
    server.waitForFinished(10000);
  }
  ~WineWorld() {
    QProcess kill;
    kill.setProcessEnvironment(env);
    kill.start("wineserver", {"-k"});
    kill.waitForFinished(10000);
  }
};

WineWorld* g_wine = nullptr;

struct PlayerRun {
  int exitCode = -1;
  bool finished = false;
  QByteArray out;
  QStringList trace;  // "frame 0 at 10,20 size 40x20", ...
  QString errors;     // stderr lines that are not trace lines
};

// Closes the player's message box ("Parcelon") as a user would, with Enter, once it is up.
void CloseBoxSoon() {
  QProcess::startDetached("sh", {"-c", "sleep 1; xdotool search --name '^Parcelon$' windowfocus key Return"});
}

// Runs the package under Wine; `onTrace` sees each trace line as it arrives (the window it
// names is up) and may act on the screen; `onError` each other line on stderr.
PlayerRun RunPackage(const QString& package, const QStringList& args = {},
                     const std::function<void(const QString&)>& onTrace = {}, int timeoutMs = 30000,
                     const std::function<void(const QString&)>& onError = {}) {
  QProcess p;
  p.setProcessEnvironment(g_wine->env);
  p.start("wine", QStringList{package} + args);
  PlayerRun run;
  QByteArray pending;
  QElapsedTimer clock;
  clock.start();
  auto take = [&] {
    pending += p.readAllStandardError();
    for (int nl; (nl = pending.indexOf('\n')) >= 0; pending.remove(0, nl + 1)) {
      const QString line = QString::fromUtf8(pending.left(nl)).trimmed();
      if (line.startsWith("trace: ")) {
        run.trace << line.mid(7);
        if (onTrace) onTrace(line.mid(7));
      } else if (!line.isEmpty()) {
        run.errors += line + "\n";
        if (onError) onError(line);
      }
    }
  };
  while (p.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs) {
    p.waitForReadyRead(50);
    take();
  }
  if (p.state() != QProcess::NotRunning) {
    p.kill();
    p.waitForFinished(5000);
    return run;
  }
  take();
  run.finished = true;
  run.exitCode = p.exitCode();
  run.out = p.readAllStandardOutput();
  return run;
}

QImage GrabScreen() {
  QProcess grab;
  grab.start("import", {"-window", "root", "png:-"});
  grab.waitForFinished(10000);
  return QImage::fromData(grab.readAllStandardOutput(), "PNG").convertToFormat(QImage::Format_RGB32);
}

struct Place {
  int x = 0, y = 0, w = 0, h = 0;
};

// "what at X,Y size WxH" → its place.
Place PlaceOf(const QString& line) {
  static const QRegularExpression re(R"(at (-?\d+),(-?\d+) size (\d+)x(\d+))");
  const auto m = re.match(line);
  return m.hasMatch()
             ? Place{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt()}
             : Place{};
}

QString Line(const PlayerRun& run, const QString& start) {
  for (const QString& line : run.trace)
    if (line.startsWith(start)) return line;
  return {};
}

// True when the X server has a mapped window named "Parcelon" of that size at that place.
bool XWindowAt(const Place& p) {
  QProcess info;
  info.start("xwininfo", {"-root", "-tree"});
  info.waitForFinished(10000);
  const QString wanted = QStringLiteral("%1x%2+").arg(p.w).arg(p.h);
  const QString at = QStringLiteral("+%1+%2").arg(p.x).arg(p.y);
  for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
    if (line.contains("\"Parcelon animation\"") && line.contains(wanted) && line.trimmed().endsWith(at)) return true;
  return false;
}

// A 40 × 20 animation of four frames, a second each, that exercises every disposal:
//   0: the whole screen in colour 1, kept (disposal 1);
//   1: colour 2 at (10,0) 20 × 10, cleared afterwards (disposal 2);
//   2: at (0,10) 20 × 10, left half colour 3, right half transparent, then restored (3);
//   3: colour 2 at (30,0) 10 × 20.
QByteArray DisposalGif(int delay = 100) {
  std::vector<int> third;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) third.push_back(x < 10 ? 3 : 0);
  return parceltest::Screen(40, 20, 2) + parceltest::Gce(delay, -1, 1) +
         parceltest::PlacedImage(0, 0, 40, 20, std::vector<int>(800, 1)) + parceltest::Gce(delay, -1, 2) +
         parceltest::PlacedImage(10, 0, 20, 10, std::vector<int>(200, 2)) + parceltest::Gce(delay, 0, 3) +
         parceltest::PlacedImage(0, 10, 20, 10, third) + parceltest::Gce(delay, -1, 0) +
         parceltest::PlacedImage(30, 0, 10, 20, std::vector<int>(200, 2)) + ";";
}

// One short frame: a show of 100 ms (a delay of 0 is shown for 100 ms, as browsers do).
QByteArray StillGif() {
  return parceltest::Screen(30, 16, 2) + parceltest::Gce(0) +
         parceltest::PlacedImage(0, 0, 30, 16, std::vector<int>(480, 2)) + ";";
}

// The Linux player's composition of the frames of `gif` after frame `index`.
QImage Composed(const QByteArray& gif, int index) {
  GifPicture picture;
  EXPECT_TRUE(ReadGifFrames(reinterpret_cast<const uint8_t*>(gif.constData()), size_t(gif.size()), picture));
  CFrameComposer composer(CanvasSizeOf(picture));
  for (int i = 0; i <= index; ++i) composer.ShowFrame(i, picture.frames[size_t(i)]);
  return composer.Canvas();
}

struct WinePlayerTest : ::testing::Test {
  static void SetUpTestSuite() {
    g_wine = new WineWorld;
    QProcess boot;
    boot.setProcessEnvironment(g_wine->env);
    boot.start("wineboot", {"-i"});
    g_wine->ready = boot.waitForFinished(120000) && boot.exitCode() == 0;
    // Wine's mail handler list starts with /usr/bin/open, which is no mailer on Debian: the
    // recording xdg-email instead, as a desktop with a mail program would have it.
    QProcess mailer;
    mailer.setProcessEnvironment(g_wine->env);
    mailer.start("wine", {"reg", "add", "HKCU\\Software\\Wine\\WineBrowser", "/v", "Mailers", "/d", "xdg-email", "/f"});
    g_wine->ready = g_wine->ready && mailer.waitForFinished(30000) && mailer.exitCode() == 0;
  }
  static void TearDownTestSuite() {
    delete g_wine;
    g_wine = nullptr;
  }

  parceltest::ProgramFolder pf;
  PackageJob job;
  PackageTrailer trailer;

  void SetUp() override {
    ASSERT_TRUE(g_wine->ready) << "the Wine prefix could not be made";
    pf.Put("exe-win.qxe", parceltest::ReadBytes(kBin + "exe-win.qxe"));
    pf.Put("msgfiles/box.gif", MakeBlueBoxStyleGif());
    pf.Put("msgfiles/scroll.emf", MakeScrollStyleEmf());
    pf.Put("tune.wav", parceltest::Wave(1, 2, 22050, 16, parceltest::Filled('s', 20000)));
    pf.Put("tune.mid", parceltest::ShortMidi());
    QFile::remove(g_wine->opened);
    job.programFolder = pf.folder;
    job.target = PackageTarget::Windows;
    job.outputPath = pf.Path("show.exe");
    job.gifPath = pf.Put("anim.gif", StillGif());
    SetTrailerConstants(trailer);
    trailer.loopCount = 0;  // played once: the loop number counts the plays after the first
    trailer.defaultSize = 1;
    trailer.font = DefaultMessageFont(96);
    trailer.textColor = 0x009600C8;  // RGB(200, 0, 150): in none of the pictures
  }

  QString Build() {
    PackageTrailer t = trailer;
    t.urlLength = uint32_t(job.urlText.size());
    t.soundKind = SoundKindOfPath(job.soundPath);
    EXPECT_TRUE(WritePackage(job, t));
    return job.outputPath;
  }
};

TEST_F(WinePlayerTest, TheWindowsPlayerIsASmallProgramOfSystemLibrariesOnly) {
  QProcess objdump;
  objdump.start("x86_64-w64-mingw32-objdump", {"-p", kBin + "exe-win.qxe"});
  if (!objdump.waitForStarted()) GTEST_SKIP() << "no objdump for Windows programs";
  objdump.waitForFinished(20000);
  QStringList dlls;
  for (const QString& line : QString::fromUtf8(objdump.readAllStandardOutput()).split('\n'))
    if (line.contains("DLL Name:")) dlls << line.section(':', 1).trimmed().toLower();
  const QStringList system = {"kernel32.dll", "user32.dll", "gdi32.dll", "winmm.dll", "shell32.dll", "msvcrt.dll"};
  EXPECT_FALSE(dlls.isEmpty());
  for (const QString& dll : dlls) EXPECT_TRUE(system.contains(dll)) << dll.toStdString();
  EXPECT_LT(QFileInfo(kBin + "exe-win.qxe").size(), 1'000'000);
}

// What a package holds, told the same way by both players (one reader, one description).
TEST_F(WinePlayerTest, DescribeTellsWhatTheLinuxPlayerTells) {
  struct Row {
    const char* name;
    std::function<void(WinePlayerTest&)> arrange;
  };
  const Row rows[] = {
      {"GIF only", [](WinePlayerTest&) {}},
      {"WAVE, address, loops",
       [](WinePlayerTest& t) {
         t.job.soundPath = t.pf.Path("tune.wav");
         t.job.urlText = "https://example.org/";
         t.trailer.urlEnabled = 1;
         t.trailer.loopCount = 7;
       }},
      {"MIDI, message in a GIF style, random place",
       [](WinePlayerTest& t) {
         t.job.soundPath = t.pf.Path("tune.mid");
         t.job.styleIndex = 1, t.job.styleName = "box.gif";
         t.job.messageText = QStringLiteral("Привет, друг!").toUtf8();
         t.trailer.firstPosition = 9, t.trailer.lastPosition = 3;
       }},
  };
  for (const Row& row : rows) {
    row.arrange(*this);
    const QString package = Build();
    const PlayerRun win = RunPackage(package, {"--describe"});
    QProcess native;
    native.start(kBin + "exe.qxe", {"--play", package, "--describe"});
    ASSERT_TRUE(native.waitForFinished(10000));
    ASSERT_TRUE(win.finished) << row.name;
    EXPECT_EQ(win.exitCode, 0) << row.name;
    EXPECT_EQ(QString::fromUtf8(win.out), QString::fromUtf8(native.readAllStandardOutput())) << row.name;
    EXPECT_TRUE(win.out.startsWith("Parcelon self-playing animation\n")) << row.name;
  }
}

// Frames as a browser composes them, in a window where the player says it is.
TEST_F(WinePlayerTest, TheAnimationIsComposedAsTheLinuxPlayerComposesIt) {
  const QByteArray gif = DisposalGif();
  job.gifPath = pf.Put("anim.gif", gif);
  std::vector<std::pair<int, QImage>> grabs;
  const PlayerRun run = RunPackage(Build(), {}, [&](const QString& line) {
    if (!line.startsWith("frame ")) return;
    const Place p = PlaceOf(line);
    grabs.emplace_back(line.section(' ', 1, 1).toInt(), GrabScreen().copy(p.x, p.y, p.w, p.h));
    if (grabs.size() == 1) {
      EXPECT_TRUE(XWindowAt(p)) << "the X window is not where the player says";
    }
  });
  ASSERT_TRUE(run.finished) << run.errors.toStdString();
  EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
  ASSERT_EQ(grabs.size(), 4u) << run.trace.join('\n').toStdString();
  for (const auto& [index, shown] : grabs) {
    const QImage expected = Composed(gif, index);
    ASSERT_EQ(shown.size(), expected.size());
    int opaque = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 40; ++x) {
        const QRgb e = expected.pixel(x, y);
        if (qAlpha(e) != 255) continue;  // what is under a see-through pixel is the desktop's
        ++opaque;
        EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, e & 0xFFFFFF) << "frame " << index << " at " << x << "," << y;
      }
    EXPECT_GT(opaque, 0);
  }
  EXPECT_EQ(run.trace.last(), "end");
}

// The window travels from the first-frame place to the last one over the first pass.
TEST_F(WinePlayerTest, TheWindowTravelsOverTheFirstPass) {
  job.gifPath = pf.Put("anim.gif", DisposalGif(25));  // four frames of 250 ms
  trailer.firstPosition = 1;                          // top left, then to the bottom right
  trailer.lastPosition = 8;
  const PlayerRun run = RunPackage(Build());
  ASSERT_TRUE(run.finished);
  const Place area = PlaceOf(Line(run, "area"));
  std::vector<Place> places;
  for (const QString& line : run.trace)
    if (line.startsWith("frame ")) places.push_back(PlaceOf(line));
  ASSERT_EQ(places.size(), 4u) << run.trace.join('\n').toStdString();
  EXPECT_EQ(places.front().x, area.x);
  EXPECT_EQ(places.front().y, area.y);
  for (size_t i = 1; i < places.size(); ++i) {
    // A quarter of the way per frame (a timer tick late at most).
    EXPECT_NEAR(places[i].x - area.x, (area.w - 40) * int(i) / 4, 40) << i;
    EXPECT_NEAR(places[i].y - area.y, (area.h - 20) * int(i) / 4, 40) << i;
  }
}

// Each position code puts the window where the Linux player puts it, in the work area.
TEST_F(WinePlayerTest, PositionCodesPlaceTheWindow) {
  for (uint32_t code = 0; code <= 9; ++code) {
    trailer.firstPosition = trailer.lastPosition = code;
    const PlayerRun run = RunPackage(Build());
    ASSERT_TRUE(run.finished) << code;
    EXPECT_EQ(run.exitCode, 0) << code;
    const Place area = PlaceOf(Line(run, "area")), shown = PlaceOf(Line(run, "frame 0"));
    EXPECT_EQ(shown.w, 30);
    EXPECT_EQ(shown.h, 16);
    const int roomX = area.w - 30, roomY = area.h - 16;
    if (code == 9) {
      EXPECT_TRUE(shown.x >= area.x && shown.x <= area.x + roomX && shown.y >= area.y && shown.y <= area.y + roomY);
      continue;
    }
    const int column[9] = {1, 0, 0, 0, 1, 1, 2, 2, 2}, row[9] = {1, 0, 1, 2, 0, 2, 0, 1, 2};
    EXPECT_EQ(shown.x, area.x + roomX * column[code] / 2) << code;
    EXPECT_EQ(shown.y, area.y + roomY * row[code] / 2) << code;
  }
}

// After the animation: the message window in its style, then the address.
TEST_F(WinePlayerTest, MessageWindowAndAddress) {
  struct Row {
    const char* name;
    const char* style;  // "" for none
    const char* url;
    bool urlOn;
    const char* sound;
    const char* opened;  // what the browser was given, "" for nothing
  };
  const Row rows[] = {
      {"GIF style, web address", "box.gif", "https://example.org/a?b=1", true, "tune.wav", "https://example.org/a?b=1"},
      {"metafile style, mail address", "scroll.emf", "mailto:someone@example.org", true, "tune.mid",
       "mailto:someone@example.org"},
      {"no message, address typed but off", "", "https://example.org/", false, "", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(g_wine->opened);
    job.styleIndex = *row.style ? 1 : 0;
    job.styleName = row.style;
    job.messageText = *row.style ? QByteArray("Hello from the message box") : QByteArray();
    job.urlText = row.url;
    trailer.urlEnabled = row.urlOn;
    job.soundPath = *row.sound ? pf.Path(row.sound) : QString();
    QImage message;
    Place place;
    const PlayerRun run = RunPackage(Build(), {}, [&](const QString& line) {
      if (!line.startsWith("message at")) return;
      place = PlaceOf(line);
      message = GrabScreen().copy(place.x, place.y, place.w, place.h);
      QProcess::execute("xdotool", {"mousemove", QString::number(place.x + place.w / 2),
                                    QString::number(place.y + place.h / 2), "click", "1"});
    });
    ASSERT_TRUE(run.finished) << run.trace.join('\n').toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    if (*row.style) {
      ASSERT_FALSE(message.isNull()) << run.trace.join('\n').toStdString();
      const Place area = PlaceOf(Line(run, "area"));
      EXPECT_EQ(place.x, area.x + (area.w - place.w) / 2);  // centred
      // The text in its colour inside the text box (the middle 200 of 240 parts), none
      // outside it.
      int inside = 0, outside = 0;
      for (int y = 0; y < message.height(); ++y)
        for (int x = 0; x < message.width(); ++x) {
          const QRgb c = message.pixel(x, y);
          if (qRed(c) < 160 || qGreen(c) > 60 || qBlue(c) < 110) continue;  // not the text's colour
          const bool inBox =
              x * 240 >= 20 * place.w && x * 240 < 220 * place.w && y * 240 >= 20 * place.h && y * 240 < 220 * place.h;
          ++(inBox ? inside : outside);
        }
      EXPECT_GT(inside, 20);
      EXPECT_EQ(outside, 0);
    }
    if (QString(row.style) == "box.gif") {
      // Away from the text, the picture is the style's first frame at its own size.
      const QImage style = FirstFrameImage([&] {
        GifPicture p;
        const QByteArray bytes = MakeBlueBoxStyleGif();
        ReadGifFrames(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), p);
        return p;
      }());
      ASSERT_EQ(message.size(), style.size());
      for (const QPoint at : {QPoint(style.width() / 2, 3), QPoint(5, style.height() / 2),
                              QPoint(style.width() - 6, style.height() - 6)}) {
        if (qAlpha(style.pixel(at)) == 255) {
          EXPECT_EQ(message.pixel(at) & 0xFFFFFF, style.pixel(at) & 0xFFFFFF) << at.x() << "," << at.y();
        }
      }
    }
    // The browser is started by Wine after the player has ended: waited for a moment.
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < (*row.opened ? 8000 : 1500) && !QFile::exists(g_wine->opened)) QThread::msleep(100);
    QThread::msleep(200);
    const QByteArray opened = parceltest::ReadBytes(g_wine->opened).trimmed();
    EXPECT_EQ(QString::fromUtf8(opened), QString(row.opened));
  }
}

// An address that is not a web or mail address is shown in a box, never opened.
TEST_F(WinePlayerTest, AnAddressThatIsNotWebOrMailIsShownNotOpened) {
  job.urlText = "file:///etc/passwd";
  trailer.urlEnabled = 1;
  const PlayerRun run = RunPackage(Build(), {}, [&](const QString& line) {
    if (line == "address not opened") CloseBoxSoon();
  });
  ASSERT_TRUE(run.finished) << run.trace.join('\n').toStdString();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.errors.contains("\"file:///etc/passwd\" is not a web or mail address")) << run.errors.toStdString();
  EXPECT_FALSE(QFile::exists(g_wine->opened));
}

// A click on the animation ends it (the show goes on to what follows). Esc is not driven
// here: on an X server without a window manager Wine never gives its tool windows the
// keyboard focus, so a key pressed there does not reach them.
TEST_F(WinePlayerTest, AClickEndsTheAnimation) {
  job.gifPath = pf.Put("anim.gif", DisposalGif(500));  // long enough not to end by itself
  trailer.infiniteLoop = 1;
  QElapsedTimer clock;
  const PlayerRun run = RunPackage(
      Build(), {},
      [&](const QString& line) {
        if (!line.startsWith("frame 1")) return;
        const Place p = PlaceOf(line);
        clock.start();
        QProcess::execute("xdotool", {"mousemove", QString::number(p.x + 5), QString::number(p.y + 15), "click", "1"});
      },
      20000);
  ASSERT_TRUE(run.finished) << run.trace.join('\n').toStdString();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.trace.contains("animation ended"));
  EXPECT_LT(clock.elapsed(), 3000);
}

// Damaged packages: the reason, exit code 2, and nothing played.
TEST_F(WinePlayerTest, DamagedPackagesAreRefused) {
  const QByteArray good = parceltest::ReadBytes(Build());
  const qsizetype gifAt = QFileInfo(pf.Path("exe-win.qxe")).size();
  QByteArray trailerDamaged = good;
  trailerDamaged[trailerDamaged.size() - 180 + 114] = char(0x7F);  // the GIF now reaches beyond the file
  QByteArray animationDamaged = good;
  animationDamaged.replace(gifAt, 6, "NOTGIF");
  QByteArray hugeScreen = good;
  hugeScreen.replace(gifAt + 6, 4, QByteArray(4, char(0xFF)));
  const struct {
    const char* name;
    QByteArray bytes;
    const char* reason;
  } rows[] = {
      {"damaged trailer", trailerDamaged, "do not fit the file"},
      {"damaged animation", animationDamaged, "The animation in the package is damaged."},
      {"65535 x 65535 screen", hugeScreen, "The animation in the package is damaged."},
  };
  for (const auto& row : rows) {
    const QString path = pf.Put("damaged.exe", row.bytes);
    const PlayerRun described = RunPackage(path, {"--describe"});
    if (QString(row.name) == "damaged trailer") {
      EXPECT_EQ(described.exitCode, 2) << row.name;
      EXPECT_TRUE(described.out.contains(row.reason)) << described.out.toStdString();
    }
    // The reason goes to stderr and into a box, closed as a user would.
    const PlayerRun played = RunPackage(path, {}, {}, 15000, [](const QString&) { CloseBoxSoon(); });
    ASSERT_TRUE(played.finished) << row.name;
    EXPECT_EQ(played.exitCode, 2) << row.name;
    EXPECT_TRUE(played.errors.contains(row.reason)) << row.name << ": " << played.errors.toStdString();
    EXPECT_TRUE(played.trace.isEmpty()) << row.name;
  }
}

}  // namespace
