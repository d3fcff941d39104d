// Memory follows what is decoded, not what a header claims: under a 1 GB address-space limit
// every command ends normally on files whose headers declare huge screens or frames, with a
// clear message when it refuses, and leaves no temporary file behind.
#include "tests/support/gif_builder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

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

}  // namespace
#endif
