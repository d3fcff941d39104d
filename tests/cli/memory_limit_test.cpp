// Memory follows what is decoded, not what a header claims: under a 1 GB address-space limit
// every command ends normally on files whose headers declare huge screens or frames, with a
// clear message when it refuses, and leaves no temporary file behind. And optimize holds a
// long animation of large frames without holding all of them decoded.
#include "tests/support/gif_builder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cmath>

using namespace gifbytes;

#if defined(QUILLET_CLI_PATH) && !defined(__SANITIZE_ADDRESS__)
namespace {

struct Hostile {
  const char* name;
  QByteArray bytes;
};

std::vector<Hostile> HostileFiles() {
  const QByteArray tiny = Gce(10) + Image({.w = 2, .h = 2});
  return {
      {"screen 16384 squared", Gif(Screen(16384, 16384, 2) + tiny + Gce(10) + Image({.w = 2, .h = 2, .x = 1}))},
      {"screen 65535 squared", Gif(Screen(65535, 65535, 2) + tiny + Gce(10) + Image({.w = 2, .h = 2, .x = 9}))},
      // Frames far apart: their union is almost the whole 65535 x 65535 square.
      {"frames in opposite corners", Gif(Screen(65535, 65535, 2) + Gce(10) + Image({.w = 2, .h = 2}) + Gce(10) +
                                         Image({.w = 2, .h = 2, .x = 65530, .y = 65530}))},
      // 43 bytes that claim a frame of 65535 x 32767 pixels.
      {"frame 65535 x 32767", Gif(Screen(4, 4, 2) + ImageHeader(65535, 32767) + QByteArray(1, 2) +
                                  SubBlocks(Lzw(std::vector<uint8_t>(16, 0), 2)))},
  };
}

TEST(MemoryLimit, CommandsEndCleanlyOnHostileHeadersUnderOneGigabyte) {
  QTemporaryDir dir;
  const QString tmp = dir.filePath("tmp");
  ASSERT_TRUE(QDir().mkpath(tmp));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  env.insert("TMPDIR", tmp);
  for (const Hostile& h : HostileFiles()) {
    const QString in = dir.filePath("in.gif");
    QFile f(in);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(h.bytes);
    f.close();
    const QStringList commands[] = {{"info", in},
                                    {"resave", in, "-o", dir.filePath("out.gif")},
                                    {"optimize", in, "-o", dir.filePath("opt.gif"), "--allow-larger"}};
    for (const QStringList& args : commands) {
      SCOPED_TRACE(std::string(h.name) + ", " + args.front().toStdString());
      QProcess p;
      p.setProcessEnvironment(env);
      p.setChildProcessModifier([] {
        const rlimit limit{rlim_t(1) << 30, rlim_t(1) << 30};
        ::setrlimit(RLIMIT_AS, &limit);
      });
      p.start(QUILLET_CLI_PATH, args);
      ASSERT_TRUE(p.waitForFinished(120000));
      const QString err = QString::fromUtf8(p.readAllStandardError());
      EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
      EXPECT_TRUE(p.exitCode() == 0 || p.exitCode() == 1) << p.exitCode() << " " << err.toStdString();
      EXPECT_FALSE(err.contains("bad_alloc") || err.contains("terminate")) << err.toStdString();
      if (p.exitCode() == 1) {
        EXPECT_FALSE(err.trimmed().isEmpty()) << "a refusal says why";
      }
      EXPECT_TRUE(QDir(tmp).isEmpty()) << "temporary files left";
    }
  }
}

// `frames` frames of size × size: a disc and bands moving over a still gradient. Every
// frame differs from the one before over a good part of the screen, and the file is small
// beside the frames decoded.
bool WriteMovingAnimation(const QString& path, int size, int frames) {
  int err = 0;
  GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &err);
  if (!gif) return false;
  std::vector<GifColorType> colors(256);
  for (int i = 0; i < 256; ++i) colors[size_t(i)] = {GifByteType(i), GifByteType(255 - i), GifByteType(i / 2)};
  ColorMapObject* map = GifMakeMapObject(256, colors.data());
  bool ok = EGifPutScreenDesc(gif, size, size, 8, 0, map) == GIF_OK;
  std::vector<GifPixelType> row(size_t(size), 0);
  for (int n = 0; n < frames && ok; ++n) {
    ok = EGifPutImageDesc(gif, 0, 0, size, size, false, nullptr) == GIF_OK;
    const int cx = (n * 7) % size, cy = size / 2 + int(size / 3 * std::sin(n * 0.2)), r = size / 6;
    for (int y = 0; y < size && ok; ++y) {
      for (int x = 0; x < size; ++x) {
        const bool disc = (x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r;
        const bool band = ((x + y + n * 5) / 40) % 5 == 0;
        row[size_t(x)] = GifPixelType(disc ? 255 - (x + n) % 64 : band ? 3 + n % 8 : y * 200 / size);
      }
      ok = EGifPutLine(gif, row.data(), size) == GIF_OK;
    }
  }
  GifFreeMapObject(map);
  return EGifCloseFile(gif, &err) == GIF_OK && ok;
}

// Runs quillet-cli with `args`, its settings in `home`; its peak resident memory in KiB, or
// -1 when it failed.
long PeakKibOf(const QStringList& args, const QString& home) {
  std::vector<QByteArray> bytes{QByteArray(QUILLET_CLI_PATH)};
  for (const QString& a : args) bytes.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& b : bytes) argv.push_back(b.data());
  argv.push_back(nullptr);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", home);
  std::vector<QByteArray> vars;
  for (const QString& v : env.toStringList()) vars.push_back(v.toLocal8Bit());
  std::vector<char*> envp;
  for (QByteArray& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, QUILLET_CLI_PATH, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

TEST(MemoryLimit, OptimizeHoldsFewFramesOfALongAnimationDecoded) {
  QTemporaryDir dir;
  constexpr int kSize = 640, kFrames = 120;  // 49 MB decoded
  const QString big = dir.filePath("big.gif"), small = dir.filePath("small.gif");
  ASSERT_TRUE(WriteMovingAnimation(big, kSize, kFrames));
  ASSERT_TRUE(WriteMovingAnimation(small, 16, 2));
  for (const char* mode : {"--no-global-palette", "--colors"}) {
    SCOPED_TRACE(mode);
    QStringList extra{mode};
    if (extra.front() == "--colors") extra << "64";
    // What the program takes to start and optimise anything, then the long animation, PSNR
    // report included.
    const QString home = dir.filePath("config");
    const long base =
        PeakKibOf(QStringList{"optimize", small, "-o", dir.filePath("o1.gif"), "--allow-larger"} + extra, home);
    const long peak =
        PeakKibOf(QStringList{"optimize", big, "-o", dir.filePath("o2.gif"), "--allow-larger"} + extra, home);
    ASSERT_GT(base, 0);
    ASSERT_GT(peak, 0);
    // All frames decoded once would be 48,000 KiB; the copies the stages and the PSNR make
    // of them several times that.
    const long decodedKib = long(kSize) * kSize * kFrames / 1024;
    EXPECT_LT(peak - base, decodedKib / 2) << "peak " << peak << " KiB, start " << base << " KiB";
  }
}

}  // namespace
#endif
