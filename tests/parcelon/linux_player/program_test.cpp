// The player program itself: what it links, the oldest C library it needs, its command line
// and exit codes, and a show on a virtual X display with nothing but the C library and the X
// client libraries.
#include "parcelon/package_writer.h"
#include "parcelon/packager_options.h"
#include "parcelon/tools/program_pictures.h"
#include "tests/parcelon/package_files.h"
#include "tests/parcelon/player/player_fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace parcelon;

namespace {

// The C library the README promises: a package runs where glibc is this new or newer
// (2.17: every function bound to its oldest version; the newest left is clock_gettime).
constexpr int kOldestGlibcMinor = 17;

struct Finished {  // how a program run ended
  int exitCode = -1;
  QString out, err;
};

Finished Execute(const QString& program, const QStringList& args, const QStringList& env = {}, int timeoutMs = 20000) {
  QProcess p;
  if (!env.isEmpty()) {
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    for (const QString& kv : env) {
      const qsizetype eq = kv.indexOf('=');
      if (kv.mid(eq + 1).isEmpty()) e.remove(kv.left(eq));
      else e.insert(kv.left(eq), kv.mid(eq + 1));
    }
    p.setProcessEnvironment(e);
  }
  p.start(program, args);
  Finished r;
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

// xvfb-run -a picks the first free display number; another run starting at the same moment
// (tests side by side) may take it first, and the command then meets a server that is not
// its own. Such a run is tried again.
Finished XvfbRun(const QStringList& args, const QStringList& env = {}) {
  Finished r;
  for (int attempt = 0; attempt < 3; ++attempt) {
    r = Execute("xvfb-run", QStringList{"-a"} + args, env);
    if (!r.err.contains("no X display") && !r.err.contains("Authorization required")) break;
  }
  return r;
}

struct ProgramTest : ::testing::Test {
  parceltest::ProgramFolder pf;

  void SetUp() override { pf.Put("exe.qxe", parceltest::ReadBytes(PARCELON_LINUX_PLAYER)); }

  // A package of `gif`, looping `loops` more times (-1: for ever), centred, with `sound`
  // (a file name in the program folder) when given.
  QString Build(const QByteArray& gif, int loops, const char* name = "show.exe", const QString& sound = {}) {
    pf.Put("anim.gif", gif);
    PackageJob job;
    job.programFolder = pf.folder;
    job.outputPath = pf.Path(name);
    job.gifPath = pf.Path("anim.gif");
    if (!sound.isEmpty()) job.soundPath = pf.Path(sound);
    PackageTrailer t;
    t.soundKind = SoundKindOfPath(job.soundPath);
    SetTrailerConstants(t);
    t.infiniteLoop = loops < 0;
    t.loopCount = loops < 0 ? 0 : uint32_t(loops);
    t.defaultSize = 1;
    t.font = DefaultMessageFont(96);
    EXPECT_TRUE(WritePackage(job, t));
    QFile::setPermissions(job.outputPath, QFile::permissions(job.outputPath) | QFileDevice::ExeOwner);
    return job.outputPath;
  }
};

TEST_F(ProgramTest, ItNeedsOnlyTheCLibraryAndTheXClientLibraries) {
  const Finished r = Execute("readelf", {"-d", PARCELON_LINUX_PLAYER});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList allowed = {"libc.so.6",   "libm.so.6",    "libpthread.so.0", "libdl.so.2", "ld-linux-x86-64.so.2",
                               "libX11.so.6", "libXext.so.6", "libXrender.so.1"};
  QStringList needed;
  for (const QRegularExpressionMatch& m :
       QRegularExpression(R"(\(NEEDED\)\s+Shared library: \[([^\]]+)\])").globalMatch(r.out))
    needed << m.captured(1);
  EXPECT_TRUE(needed.contains("libX11.so.6")) << r.out.toStdString();
  for (const QString& lib : needed) EXPECT_TRUE(allowed.contains(lib)) << lib.toStdString();
  EXPECT_LT(QFile(PARCELON_LINUX_PLAYER).size(), 2 << 20) << "the player stays under 2 MB";
}

TEST_F(ProgramTest, ItNeedsNoNewerCLibraryThanTheReadmeSays) {
  const Finished r = Execute("objdump", {"-T", PARCELON_LINUX_PLAYER});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  int newest = 0;
  QString which;
  for (const QString& line : r.out.split('\n')) {
    const QRegularExpressionMatch m = QRegularExpression(R"(GLIBC_2\.(\d+))").match(line);
    if (m.hasMatch() && m.captured(1).toInt() > newest) newest = m.captured(1).toInt(), which = line.simplified();
  }
  EXPECT_GT(newest, 0);
  EXPECT_LE(newest, kOldestGlibcMinor) << which.toStdString();
}

TEST_F(ProgramTest, DescribeAndDamagedPackagesNeedNoDisplay) {
  const QString good = Build(parceltest::FourFrameGif(), 0);
  const Finished described = Execute(good, {"--describe"}, {"DISPLAY="});
  EXPECT_EQ(described.exitCode, 0);
  EXPECT_TRUE(described.out.startsWith("Parcelon self-playing animation")) << described.out.toStdString();
  const Finished help = Execute(good, {"--help"}, {"DISPLAY="});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.out.contains("0 plays it once, 1 twice")) << help.out.toStdString();

  const QByteArray bytes = parceltest::ReadBytes(good);
  QByteArray badFrames = parceltest::FourFrameGif();
  badFrames[badFrames.indexOf(',') + 11] = char(0xFF);  // the first frame's first codes
  badFrames[badFrames.indexOf(',') + 12] = char(0xFF);
  // The description reads the trailer only: a package whose GIF is not one is described.
  const std::tuple<QString, QString, int> damaged[] = {
      {pf.Put("cut.exe", bytes.chopped(1)), "No animation is appended", 2},
      {pf.Put("template.exe", parceltest::ReadBytes(PARCELON_LINUX_PLAYER)), "No animation is appended", 2},
      {Build(QByteArray("GIF89a") + QByteArray(40, 'x'), 0, "notgif.exe"), "animation", 0},
  };
  for (const auto& [path, reason, describeCode] : damaged) {
    SCOPED_TRACE(path.toStdString());
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    const Finished r = Execute(path, {}, {"DISPLAY="});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith("Parcelon player: ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(reason)) << r.err.toStdString();
    EXPECT_EQ(Execute(path, {"--describe"}, {"DISPLAY="}).exitCode, describeCode);
  }
  const Finished noDisplay = Execute(good, {}, {"DISPLAY="});
  EXPECT_EQ(noDisplay.exitCode, 2);
  EXPECT_TRUE(noDisplay.err.contains("no X display")) << noDisplay.err.toStdString();
  // Damaged frame data: the show stops at that frame and the program says so.
  const QString broken = Build(badFrames, 0, "broken.exe");
  if (!QStandardPaths::findExecutable("xvfb-run").isEmpty()) {
    const Finished r = XvfbRun({broken});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("damaged")) << r.err.toStdString();
  }
}

// The show on a virtual display, first as the system runs it (a one-pass show ends by itself
// with 0), then in a root holding only the C library and the X client libraries: the window
// comes up, and every shared object in the running player is one of those. Where user
// namespaces are not allowed the root is used through its loader instead, which bypasses the
// system's library cache but not its default folders: then the libraries the player links
// must come from the root (libX11 may still find its optional modules in the system).
TEST_F(ProgramTest, APackagePlaysWithNothingButTheCAndXLibraries) {
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty() || QStandardPaths::findExecutable("xwininfo").isEmpty())
    GTEST_SKIP() << "needs xvfb-run and xwininfo (scripts/install-deps.sh --tests)";
  const QString once = Build(parceltest::FourFrameGif(), 0, "once.exe");
  const Finished played = XvfbRun({once});
  EXPECT_EQ(played.exitCode, 0) << played.err.toStdString();
  EXPECT_TRUE(played.err.isEmpty()) << played.err.toStdString();

  const QString endless = Build(MakeLogoGif(), -1, "endless.exe");
  const QString root = pf.Path("root");
  const Finished r = XvfbRun({"-s", "-screen 0 800x600x24", "sh", PARCELON_ISOLATED_RUN, endless, root});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 2) << r.err.toStdString();
  const bool chroot = lines[0] == "chroot";
  EXPECT_EQ(lines[1], "window") << r.out.toStdString() << r.err.toStdString();
  const QString lib = root + "/lib/x86_64-linux-gnu/";  // as this process sees the root
  const QStringList objects = lines.mid(2);
  for (const char* linked : {"libc.so.6", "libX11.so.6", "libXext.so.6", "libxcb.so.1"})
    EXPECT_TRUE(objects.contains(lib + linked)) << linked << "\n" << r.out.toStdString();
  if (chroot) {
    for (const QString& object : objects) {
      EXPECT_TRUE(object.startsWith(root + "/")) << object.toStdString();
    }
  }
}

}  // namespace

// With a compositing manager the window has a 32-bit ARGB visual (see-through by alpha);
// without one the default 24-bit visual (and a shape, checked in the show's tests).
TEST_F(ProgramTest, TheWindowIsTranslucentUnderACompositorAndShapedWithout) {
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty() || QStandardPaths::findExecutable("xwininfo").isEmpty() ||
      QStandardPaths::findExecutable("xcompmgr").isEmpty())
    GTEST_SKIP() << "needs xvfb-run, xwininfo and xcompmgr (scripts/install-deps.sh --tests)";
  const QString endless = Build(MakeLogoGif(), -1, "endless.exe");
  const QString probe = QStringLiteral(
      "%1 & sleep 0.5; \"$0\" & pid=$!; i=0; "
      "while [ $i -lt 60 ] && ! xwininfo -root -tree | grep -q '\"Parcelon\"'; do sleep 0.05; i=$((i+1)); done; "
      "w=$(xwininfo -root -tree | awk '/\"Parcelon\"/ { print $1; exit }'); "
      "xwininfo -id $w | grep Depth; kill $pid");
  for (const bool composited : {true, false}) {
    SCOPED_TRACE(composited);
    const QString command = probe.arg(composited ? "xcompmgr" : "true");
    const Finished r = XvfbRun({"-s", "-screen 0 800x600x24", "sh", "-c", command, endless});
    EXPECT_TRUE(r.out.contains(composited ? "Depth: 32" : "Depth: 24")) << r.out.toStdString() << r.err.toStdString();
  }
}

// A click on a see-through pixel goes to what is below (the shape lets it through), and Esc
// still ends the show: the player holds Esc on the root window while it plays.
TEST_F(ProgramTest, EscEndsTheShowAfterAClickWentThroughATransparentPixel) {
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty() || QStandardPaths::findExecutable("xdotool").isEmpty())
    GTEST_SKIP() << "needs xvfb-run and xdotool (scripts/install-deps.sh --tests)";
  // The logo, 48 x 32, centred on an 800 x 600 screen: its top-left corner is transparent.
  const QString endless = Build(MakeLogoGif(), -1, "endless.exe");
  const QString script = QStringLiteral(
      "\"$0\" & pid=$!; i=0; "
      "while [ $i -lt 60 ] && ! xwininfo -root -tree | grep -q '\"Parcelon\"'; do sleep 0.05; i=$((i+1)); done; "
      "xdotool mousemove 377 285 click 1; sleep 0.3; "
      "kill -0 $pid && echo 'playing after the click'; "
      "xdotool key Escape; i=0; while [ $i -lt 40 ] && kill -0 $pid 2>/dev/null; do sleep 0.05; i=$((i+1)); done; "
      "if kill -0 $pid 2>/dev/null; then echo 'still playing after Esc'; kill $pid; else wait $pid; echo \"ended: "
      "$?\"; fi");
  const Finished r = XvfbRun({"-s", "-screen 0 800x600x24", "sh", "-c", script, endless});
  EXPECT_TRUE(r.out.contains("playing after the click")) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("ended: 0")) << r.out.toStdString() << r.err.toStdString();
}

// No audio device (here: ALSA given an empty configuration, so it knows none): the show plays
// silently to its end, and one line on stderr says why.
TEST_F(ProgramTest, WithoutAnAudioDeviceTheShowGoesOnAndSaysWhyOnce) {
  if (QStandardPaths::findExecutable("xvfb-run").isEmpty()) GTEST_SKIP() << "needs xvfb-run";
  pf.Put("tune.wav", parceltest::Wave(1, 1, 8000, 16, QByteArray(16000, 1)));
  const QString package = Build(parceltest::FourFrameGif(), 1, "sound.exe", "tune.wav");
  const QString emptyConfig = pf.Put("empty.conf", QByteArray());
  const Finished r = XvfbRun({package}, {"ALSA_CONFIG_PATH=" + emptyConfig});
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
  EXPECT_TRUE(lines[0].startsWith("Parcelon player: the sound is not played: ")) << r.err.toStdString();
}
