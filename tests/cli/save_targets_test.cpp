// What a save does to the target the user named, for every command that writes one: links
// are followed to the end, devices and FIFOs are written directly, folders and read-only
// files are refused with the reason (unless --force), hard links and owners are kept.
#include "libs/files/atomic_file.h"
#include "quillet/cli/cli.h"
#include "tests/support/gif_builder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <thread>

using namespace gifbytes;

namespace {

// A file that can't be opened gives the same empty array as an empty file. Comparisons with
// m_expected still fail for both, since SetUp insists that m_expected has content.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An ASSERT in a helper returns from the helper alone: the failure is recorded, but the calling
// test runs on. The QFile closes as it goes out of scope, so the bytes are out before a command
// reads the path.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// With follow = false a symbolic link itself is described, not what it points to. When the call
// fails the struct stays zeroed, so a missing file has mode 0 and fails the S_ISLNK, S_ISCHR and
// S_ISFIFO checks.
struct stat Stat(const QString& path, bool follow = true) {
  struct stat st {};
  const QByteArray p = QFile::encodeName(path);
  if (follow) ::stat(p.constData(), &st);
  else ::lstat(p.constData(), &st);
  return st;
}

class SaveTargets : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    // Both variables point into this test's temporary folder, so a command that follows the XDG
    // rules doesn't pick up the settings of whoever runs the tests.
    qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
    qputenv("XDG_STATE_HOME", m_dir.filePath("state").toUtf8());
    m_in = m_dir.filePath("in.gif");
    WriteAll(m_in,
             Gif(Screen(6, 4, 2) + Gce(10) + Image({.w = 6, .h = 4}) + Gce(10) + Image({.w = 2, .h = 2, .x = 1})));
    // What the command writes to a plain new file: the bytes every other kind must get.
    ASSERT_EQ(Run(m_dir.filePath("reference.gif")), 0) << m_err.toStdString();
    // The reference comes from the command under test itself. The tests therefore show that the
    // kinds of target agree with each other, not that the GIF is a right one.
    m_expected = ReadAll(m_dir.filePath("reference.gif"));
    ASSERT_FALSE(m_expected.isEmpty());
  }
  // A parameter other than "resave" falls through to optimize. m_in is read at the time of the
  // call, so a test can change the input by assigning m_in before Run.
  QStringList Args(const QString& out) const {
    if (QLatin1String(GetParam()) == QLatin1String("resave")) return {"resave", m_in, "-o", out};
    return {"optimize", m_in, "-o", out, "--no-psnr", "--allow-larger"};
  }
  // Runs the command inside the test process and returns its exit code. The buffers are emptied
  // first, so m_err holds the errors of the latest run. Tests can stream m_err after
  // EXPECT_EQ(Run(...)), because the message is built after the comparison has called Run.
  int Run(const QString& out, QStringList extra = {}) {
    m_out.clear();
    m_err.clear();
    QTextStream o(&m_out), e(&m_err);
    cli::Io io{o, e};
    return cli::Run(Args(out) + extra, io);
  }
  QString Path(const QString& name) const { return m_dir.filePath(name); }

  QTemporaryDir m_dir;
  QString m_in, m_out, m_err;
  QByteArray m_expected;
};

TEST_P(SaveTargets, EachKindOfTargetIsTreatedAsTheUserMeantIt) {
  const QByteArray old("old content that must survive a refusal");
  // For each case make prepares the target, the command runs with extra added to its arguments,
  // and check looks at what is left on disk. The cases share one temporary folder, so each needs
  // file names of its own.
  struct Case {
    const char* name;
    std::function<QString()> make;  // returns the path given as output
    QStringList extra;
    int code;
    const char* message;  // part of the error line, "" when none
    std::function<void(const QString&)> check;
  };
  const Case cases[] = {
      {"new file",
       [&] { return Path("new.gif"); },
       {},
       0,
       "",
       [&](const QString& out) {
         EXPECT_EQ(ReadAll(out), m_expected);
         // The umask can be read just by setting another, so it is set to 0 and put back at once.
         // With a umask of 022 the expected mode is 0666 & ~022 = 0644.
         const mode_t mask = ::umask(0);
         ::umask(mask);
         EXPECT_EQ(Stat(out).st_mode & 0777, 0666u & ~mask);
       }},
      {"mode kept",
       [&] {
         // 0640 differs from the 0644 that a new file gets under the common umask 022, so a save
         // that made a fresh file without copying the mode would show up.
         WriteAll(Path("m.gif"), old);
         ::chmod(QFile::encodeName(Path("m.gif")), 0640);
         return Path("m.gif");
       },
       {},
       0,
       "",
       [&](const QString& out) { EXPECT_EQ(Stat(out).st_mode & 0777, 0640u); }},
      {"character device",
       [] { return QStringLiteral("/dev/null"); },
       {},
       0,
       "",
       [](const QString& out) { EXPECT_TRUE(S_ISCHR(Stat(out).st_mode)); }},
      {"folder",
       [&] {
         QDir().mkpath(Path("folder.gif"));
         return Path("folder.gif");
       },
       {},
       1,
       "Is a directory",
       [](const QString& out) { EXPECT_TRUE(QFileInfo(out).isDir()); }},
      {"missing folder",
       [&] { return Path("none/out.gif"); },
       {},
       1,
       "No such file or directory",
       [&](const QString&) { EXPECT_FALSE(QFileInfo::exists(Path("none"))); }},
      {"read-only",
       [&] {
         // The content has to be written before the chmod, since an ordinary user can't open a
         // 0444 file for writing. Root can, so when the tests run as root the refusal must come
         // from the mode bits and not from a failed open.
         WriteAll(Path("ro.gif"), old);
         ::chmod(QFile::encodeName(Path("ro.gif")), 0444);
         return Path("ro.gif");
       },
       {},
       1,
       "read-only",
       [&](const QString& out) { EXPECT_EQ(ReadAll(out), old); }},
      {"read-only, forced",
       [&] {
         WriteAll(Path("rof.gif"), old);
         ::chmod(QFile::encodeName(Path("rof.gif")), 0444);
         return Path("rof.gif");
       },
       {"--force"},
       0,
       "",
       [&](const QString& out) {
         EXPECT_EQ(ReadAll(out), m_expected);
         EXPECT_EQ(Stat(out).st_mode & 0777, 0444u);  // still protected
       }},
      {"hard link",
       [&] {
         // h.gif and h2.gif are two names of one inode. Renaming a finished temporary file over
         // h.gif would split them: h2.gif would keep the old text and the link count would drop to
         // 1.
         WriteAll(Path("h.gif"), old);
         ::link(QFile::encodeName(Path("h.gif")), QFile::encodeName(Path("h2.gif")));
         return Path("h.gif");
       },
       {},
       0,
       "",
       [&](const QString& out) {
         EXPECT_EQ(ReadAll(Path("h2.gif")), m_expected) << "the other name sees the new content";
         EXPECT_EQ(Stat(out).st_ino, Stat(Path("h2.gif")).st_ino);
         EXPECT_EQ(Stat(out).st_nlink, 2u);
       }},
      {"chain of links",
       [&] {
         QDir().mkpath(Path("real"));
         QDir().mkpath(Path("links"));
         WriteAll(Path("real/c.gif"), old);
         // links/a -> b (same folder), b -> ../real/c.gif: each relative to its own folder.
         QFile::link("b.gif", Path("links/a.gif"));
         QFile::link("../real/c.gif", Path("links/b.gif"));
         return Path("links/a.gif");
       },
       {},
       0,
       "",
       [&](const QString&) {
         EXPECT_EQ(ReadAll(Path("real/c.gif")), m_expected);
         EXPECT_TRUE(S_ISLNK(Stat(Path("links/a.gif"), false).st_mode));
         EXPECT_TRUE(S_ISLNK(Stat(Path("links/b.gif"), false).st_mode));
         // The two entries are the links a.gif and b.gif. A third would be a temporary file left
         // beside the links. QDir::System makes even a broken link count.
         EXPECT_EQ(QDir(Path("links")).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 2);
       }},
      {"link inside a linked folder",
       [&] {
         // linkdir -> real/a, and real/a/out.gif -> ../b/t.gif means real/b/t.gif, as the
         // kernel reads it; b/t.gif beside linkdir is another file that must stay as it is.
         QDir().mkpath(Path("real/a"));
         QDir().mkpath(Path("real/b"));
         QDir().mkpath(Path("b"));
         WriteAll(Path("real/b/t.gif"), old);
         WriteAll(Path("b/t.gif"), "unrelated");
         QFile::link("real/a", Path("linkdir"));
         // Shortening linkdir/../b/t.gif as plain text gives b/t.gif, which exists here as a
         // decoy. Resolving linkdir first gives real/a/../b/t.gif, the right file.
         QFile::link("../b/t.gif", Path("real/a/out.gif"));
         return Path("linkdir/out.gif");
       },
       {},
       0,
       "",
       [&](const QString&) {
         EXPECT_EQ(ReadAll(Path("real/b/t.gif")), m_expected);
         EXPECT_EQ(ReadAll(Path("b/t.gif")), QByteArray("unrelated"));
         EXPECT_EQ(QDir(Path("b")).entryList(QDir::Files | QDir::Hidden).size(), 1);
       }},
      {"dangling link",
       [&] {
         // A symbolic link can be made before its target exists. The save has to create made.gif
         // beside the link instead of putting a regular file in the link's place.
         QFile::link("made.gif", Path("dangling.gif"));
         return Path("dangling.gif");
       },
       {},
       0,
       "",
       [&](const QString& out) {
         EXPECT_TRUE(S_ISLNK(Stat(out, false).st_mode));
         EXPECT_EQ(ReadAll(Path("made.gif")), m_expected);
       }},
  };
  // The checks in this loop are EXPECTs, so one failing kind of target doesn't hide the rest, and
  // the trace puts the case's name into each failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString out = c.make();
    EXPECT_EQ(Run(out, c.extra), c.code) << m_err.toStdString();
    // An empty message has the terminating zero as its first character, so successful cases skip
    // the search in the error text.
    if (*c.message) {
      EXPECT_TRUE(m_err.contains(c.message)) << m_err.toStdString();
    }
    c.check(out);
  }
}

TEST_P(SaveTargets, AFifoIsWrittenDirectly) {
  const QString fifo = Path("pipe.gif");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QByteArray received;
  // Opening one end of a FIFO blocks until the other end is opened too. Reader and command would
  // wait for each other for ever on a single thread.
  std::thread reader([&] {
    const int fd = ::open(QFile::encodeName(fifo).constData(), O_RDONLY);
    char buffer[4096];
    // read returns 0 once the writer has closed its end, which ends the loop. Output longer than
    // the buffer arrives in several rounds and is appended in order.
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) received.append(buffer, n);
    ::close(fd);
  });
  EXPECT_EQ(Run(fifo), 0) << m_err.toStdString();
  // The join has to come before received is looked at, because until then the other thread may
  // still be appending to it.
  reader.join();
  EXPECT_EQ(received, m_expected);
  EXPECT_TRUE(S_ISFIFO(Stat(fifo).st_mode));
}

TEST_P(SaveTargets, OwnerAndGroupAreKept) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const QString out = Path("owned.gif");
  WriteAll(out, "old");
  // The id differs from the 0 that a file newly made by root would have as its owner, so a
  // replacement that forgot the owner is noticed.
  ASSERT_EQ(::chown(QFile::encodeName(out).constData(), 65534, 65534), 0);
  EXPECT_EQ(Run(out), 0) << m_err.toStdString();
  EXPECT_EQ(ReadAll(out), m_expected);
  EXPECT_EQ(Stat(out).st_uid, 65534u);
  EXPECT_EQ(Stat(out).st_gid, 65534u);
}

// Whichever write fails (the last one at closing, or one while a frame's pixels go out of a
// file bigger than the writer's buffer), the box's second line is the system's reason.
TEST_P(SaveTargets, AFullDiskIsReportedWithTheSystemsReason) {
  std::vector<uint8_t> noise(256 * 256);
  uint32_t seed = 1;
  // A fixed seed gives the same noise on each run, and noise hardly compresses, which keeps the
  // file big. The unsigned product wraps at 32 bits by definition. The top byte is used because
  // the low bits of such a generator repeat quickly: the first seed is 1103527590, or 0x41C67EA6,
  // giving pixel 0x41.
  for (uint8_t& p : noise) p = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
  const QString big = Path("big.gif");
  WriteAll(big, Gif(Screen(256, 256, 8) + Image({.w = 256, .h = 256, .pixels = noise, .mcs = 8})));
  struct Case {
    const char* name;
    QString input;
    bool toDevFull;  // else a fault makes the 11th byte fail
  };
  const Case cases[] = {{"small file, fault", m_in, false},
                        {"big file, fault", big, false},
                        {"small file, /dev/full", m_in, true},
                        {"big file, /dev/full", big, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Args reads m_in, so this assignment is what switches the run to the case's input.
    m_in = c.input;
    const QString out = c.toDevFull ? QStringLiteral("/dev/full") : Path("full.gif");
    if (!c.toDevFull) WriteAll(out, "old");
    files::AtomicFileFaults faults;
    faults.failWriteAtByte = 10;
    // The hook is given the address of a local of this loop, so it must be taken off again before
    // faults goes out of scope, and straight after the run so that no later write meets the fault.
    if (!c.toDevFull) files::SetAtomicFileFaults(&faults);
    EXPECT_EQ(Run(out), 1);
    files::SetAtomicFileFaults(nullptr);
    EXPECT_TRUE(m_err.contains("Unable to save the file") && m_err.contains("No space left on device"))
        << m_err.toStdString();
    // A failed save must leave the earlier content whole. The device has no content to compare, so
    // it is checked by exit code and message alone.
    if (!c.toDevFull) {
      EXPECT_EQ(ReadAll(out), QByteArray("old"));
    }
  }
}

#ifdef QUILLET_CLI_PATH
TEST_P(SaveTargets, DashIsStandardOutput) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", Path("config"));
  p.setProcessEnvironment(env);
  p.start(QUILLET_CLI_PATH, Args("-"));
  // While it waits, QProcess collects the child's output, so a GIF larger than the pipe's buffer
  // doesn't block the child.
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // An exact match also means that no progress or status text is mixed into the image on standard
  // output.
  EXPECT_EQ(p.readAllStandardOutput(), m_expected);
  EXPECT_FALSE(QFileInfo::exists(Path("-")));
}
#endif

// Each TEST_P above runs once per command. The strings must fit the comparison in Args, where an
// unknown one would quietly run optimize.
INSTANTIATE_TEST_SUITE_P(Commands, SaveTargets, ::testing::Values("resave", "optimize"));

}  // namespace
