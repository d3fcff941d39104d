// A save killed at any moment leaves the old file or the complete new one, byte for byte,
// and nothing else in the folder.
#include "libs/imaging/cpalette.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>
#include <cstdio>

#ifdef QUILLET_CLI_PATH
namespace {

// A missing file gives an empty array. That equals neither the old nor the new content, so a
// target that has vanished fails the check in the loop.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Noisy frames, so the file is big enough for the save to take a while.
bool WriteBigGif(const QString& path, int seed = 7) {
  CAGDoc doc;
  std::vector<platform::PALETTEENTRY> palette(256);
  for (int i = 0; i < 256; ++i) palette[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
  if (!doc.AddHeader(320, 240, 256, 0, palette.data())) return false;
  QRandomGenerator random{quint32(seed)};
  for (int n = 0; n < 40; ++n) {
    std::vector<uint8_t> pixels(320 * 240);
    for (uint8_t& p : pixels) p = uint8_t(random.bounded(256));
    if (!doc.AddImage({.width = 320,
                       .height = 240,
                       .pixels = std::move(pixels),
                       .delay = 5,
                       .disposal = 1,
                       .nameOrPath = "noise"}))
      return false;
  }
  doc.SetQuietSave(true);
  return testsupport::Shown(doc.OnSaveDocument(path, document::SaveOptionsFrom(base::Settings())));
}

// QUILLET_SAVE_TRIALS=N runs N rounds of each trial instead of the few of a suite run.
int Rounds(int suite) {
  const int asked = qEnvironmentVariableIntValue("QUILLET_SAVE_TRIALS");
  return asked > 0 ? asked : suite;
}

struct KillCase {
  const char* name;
  const char* command;
  bool hardLinked;       // the target has a second name, kept by rewriting it in place
  bool inPlace = false;  // optimize --in-place: the target is the input, replaced by its smaller copy
};

class KillDuringSave : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillDuringSave, TargetIsAlwaysTheOldOrTheNewFile) {
  const KillCase& c = GetParam();
  QTemporaryDir dir;
  const QString source = dir.filePath("source.gif");
  ASSERT_TRUE(WriteBigGif(source));
  const QString work = dir.filePath("work");
  ASSERT_TRUE(QDir().mkpath(work));
  const QString target = work + "/target.gif";
  const QString other = work + "/other-name.gif";
  const QString reference = dir.filePath("reference.gif");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  env.insert("XDG_STATE_HOME", dir.filePath("state"));
  env.insert("TMPDIR", dir.filePath("tmp"));  // an optimiser's temporary files would show here
  ASSERT_TRUE(QDir().mkpath(dir.filePath("tmp")));

  auto args = [&](const QString& out, bool inPlace = false) {
    if (inPlace) return QStringList{c.command, out, "--in-place", "--no-psnr"};
    QStringList a{c.command, source, "-o", out};
    if (QLatin1String(c.command) == QLatin1String("optimize"))
      a << "--no-psnr"
        << "--allow-larger";
    return a;
  };
  auto save = [&](const QString& out) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QUILLET_CLI_PATH, args(out));
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  };
  ASSERT_TRUE(save(reference));
  const QByteArray newBytes = ReadAll(reference);
  const QByteArray oldBytes = c.inPlace ? ReadAll(source) : QByteArray("an older file that must never be damaged");
  ASSERT_NE(oldBytes, newBytes);

  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(save(work + "/timing.gif"));
  const int fullRunMs = std::max(10, int(clock.elapsed()));
  QFile::remove(work + "/timing.gif");

  QStringList expected{"target.gif"};
  if (c.hardLinked) expected << "other-name.gif";
  expected.sort();
  int sawOld = 0, sawNew = 0, completed = 0;
  const int rounds = Rounds(12);
  for (int round = 0; round < rounds; ++round) {
    for (const QString& name : QDir(work).entryList(QDir::Files | QDir::Hidden)) QFile::remove(work + "/" + name);
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(oldBytes);
    f.close();
    if (c.hardLinked) {
      ASSERT_TRUE(::link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()) == 0);
    }
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QUILLET_CLI_PATH, args(target, c.inPlace));
    ASSERT_TRUE(p.waitForStarted());
    QThread::msleep(ulong(fullRunMs * (round % 12) / 10));  // from at once to after the end
    p.kill();
    p.waitForFinished(10000);
    const QByteArray now = ReadAll(target);
    QStringList left = QDir(work).entryList(QDir::Files | QDir::Hidden);
    if (c.hardLinked) {
      EXPECT_EQ(ReadAll(other), now) << "round " << round << ": the other name sees the same bytes";
      // Killed between naming the complete new file and removing it after the copy in
      // place: it waits beside the target, and it must be there when the target is partial.
      const QStringList kept = QDir(work).entryList({".rewrite-*"}, QDir::Files | QDir::Hidden);
      ASSERT_LE(kept.size(), 1) << "round " << round;
      if (now != oldBytes && now != newBytes) {
        ASSERT_EQ(kept.size(), 1) << "round " << round;
      }
      if (!kept.isEmpty()) {
        EXPECT_EQ(ReadAll(work + "/" + kept.front()), newBytes) << "round " << round;
        // The next open of the file completes the copy, and says so.
        QProcess info;
        info.setProcessEnvironment(env);
        info.start(QUILLET_CLI_PATH, {"info", other});
        ASSERT_TRUE(info.waitForFinished(60000));
        EXPECT_EQ(info.exitCode(), 0);
        EXPECT_TRUE(info.readAllStandardError().contains("interrupted")) << "round " << round;
        EXPECT_EQ(ReadAll(target), newBytes) << "round " << round;
        ++completed;
        left = QDir(work).entryList(QDir::Files | QDir::Hidden);
      }
    } else {
      EXPECT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": " << now.size() << " bytes";
      // Killed in the instant between naming the complete new file and renaming it over the
      // target: only then may it be left, complete, beside the old target; the next save of
      // the target removes it.
      const QStringList kept = QDir(work).entryList({".target.gif.*"}, QDir::Files | QDir::Hidden);
      if (!kept.isEmpty()) {
        ASSERT_EQ(kept.size(), 1) << "round " << round;
        EXPECT_EQ(now, oldBytes) << "round " << round;
        EXPECT_EQ(ReadAll(work + "/" + kept.front()), newBytes) << "round " << round;
        QProcess again;
        again.setProcessEnvironment(env);
        again.start(QUILLET_CLI_PATH, args(target, c.inPlace));
        ASSERT_TRUE(again.waitForFinished(60000));
        EXPECT_EQ(again.exitCode(), 0);
        left = QDir(work).entryList(QDir::Files | QDir::Hidden);
      }
    }
    sawOld += now == oldBytes;
    sawNew += now == newBytes;
    left.sort();
    EXPECT_EQ(left, expected) << "round " << round;
    EXPECT_TRUE(QDir(dir.filePath("tmp")).isEmpty()) << "round " << round << ": a temporary file was left";
  }
  EXPECT_GT(sawOld, 0);  // some kills landed before the file was put in place
  if (qEnvironmentVariableIsSet("QUILLET_SAVE_TRIALS"))
    std::printf("%s: %d rounds, %d old, %d new, %d completed from the kept copy\n", c.name, rounds, sawOld, sawNew,
                completed);
}

// Two quillet-cli runs saving different files over one hard-linked file at the same moment:
// the file ends as one of them, whole, under both names, and both runs succeed (the second
// waits for the first).
TEST(SavesAtOnce, TwoSavesOfOneHardLinkedFileLeaveOneOfThemWhole) {
  QTemporaryDir dir;
  const QString first = dir.filePath("first.gif"), second = dir.filePath("second.gif");
  ASSERT_TRUE(WriteBigGif(first, 1));
  ASSERT_TRUE(WriteBigGif(second, 2));  // as long to save: the two copies meet
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
  env.insert("XDG_STATE_HOME", dir.filePath("state"));
  auto start = [&](QProcess& p, const QString& in, const QString& out) {
    p.setProcessEnvironment(env);
    p.start(QUILLET_CLI_PATH, {"resave", in, "-o", out});
  };
  QByteArray expected[2];
  for (int i = 0; i < 2; ++i) {
    QProcess p;
    start(p, i == 0 ? first : second, dir.filePath(QStringLiteral("expected%1.gif").arg(i)));
    ASSERT_TRUE(p.waitForFinished(60000));
    expected[i] = ReadAll(dir.filePath(QStringLiteral("expected%1.gif").arg(i)));
  }
  const QString target = dir.filePath("t.gif"), other = dir.filePath("other-name.gif");
  int mixed = 0, sawFirst = 0, sawSecond = 0;
  const int rounds = Rounds(10);
  for (int round = 0; round < rounds; ++round) {
    QFile::remove(target);
    QFile::remove(other);
    ASSERT_TRUE(QFile::copy(second, target));
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()), 0);
    QProcess a, b;
    start(a, first, target);
    start(b, second, other);
    ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    const QByteArray now = ReadAll(target);
    EXPECT_EQ(ReadAll(other), now);
    sawFirst += now == expected[0];
    sawSecond += now == expected[1];
    mixed += now != expected[0] && now != expected[1];
  }
  EXPECT_EQ(mixed, 0) << "of " << rounds << " rounds";
  if (qEnvironmentVariableIsSet("QUILLET_SAVE_TRIALS"))
    std::printf("two saves at once: %d rounds, %d ended as the first, %d as the second, %d mixed\n", rounds, sawFirst,
                sawSecond, mixed);
}

INSTANTIATE_TEST_SUITE_P(Saves, KillDuringSave,
                         ::testing::Values(KillCase{"resave", "resave", false}, KillCase{"optimize", "optimize", false},
                                           KillCase{"resave_hard_link", "resave", true},
                                           KillCase{"optimize_in_place", "optimize", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
#endif
