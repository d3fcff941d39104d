// A save killed at any moment leaves the old file or the complete new one, byte for byte,
// and nothing else in the folder.
#include "libs/platform/cpalette.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#ifdef QUILLET_CLI_PATH
namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Noisy frames, so the file is big enough for the save to take a while.
bool WriteBigGif(const QString& path) {
  CAGDoc doc;
  std::vector<platform::PALETTEENTRY> palette(256);
  for (int i = 0; i < 256; ++i) palette[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
  if (!doc.AddHeader(320, 240, 256, 0, palette.data())) return false;
  QRandomGenerator random(7);
  for (int n = 0; n < 40; ++n) {
    std::vector<uint8_t> pixels(320 * 240);
    for (uint8_t& p : pixels) p = uint8_t(random.bounded(256));
    if (!doc.AddImage(320, 240, std::move(pixels), 0, 0, false, -1, 5, 1, false, -1, false, "noise")) return false;
  }
  doc.SetQuietSave(true);
  return doc.OnSaveDocument(path, SaveOptionsFrom(Settings()));
}

TEST(KillDuringSave, TargetIsAlwaysTheOldOrTheNewFile) {
  QTemporaryDir dir;
  const QString source = dir.filePath("source.gif");
  ASSERT_TRUE(WriteBigGif(source));
  const QString work = dir.filePath("work");
  ASSERT_TRUE(QDir().mkpath(work));
  const QString target = work + "/target.gif";
  const QString reference = dir.filePath("reference.gif");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", dir.filePath("config"));

  auto resave = [&](const QString& out) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QUILLET_CLI_PATH, {"resave", source, "-o", out});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  };
  ASSERT_TRUE(resave(reference));
  const QByteArray newBytes = ReadAll(reference);
  const QByteArray oldBytes("an older file that must never be damaged");

  QElapsedTimer clock;
  clock.start();
  ASSERT_TRUE(resave(work + "/timing.gif"));
  const int fullRunMs = std::max(10, int(clock.elapsed()));
  QFile::remove(work + "/timing.gif");

  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 12; ++round) {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(oldBytes);
    f.close();
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QUILLET_CLI_PATH, {"resave", source, "-o", target});
    ASSERT_TRUE(p.waitForStarted());
    QThread::msleep(ulong(fullRunMs * round / 10));  // from at once to after the end
    p.kill();
    p.waitForFinished(10000);
    const QByteArray now = ReadAll(target);
    EXPECT_TRUE(now == oldBytes || now == newBytes) << "round " << round << ": " << now.size() << " bytes";
    sawOld += now == oldBytes;
    sawNew += now == newBytes;
    const QStringList left = QDir(work).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList{"target.gif"}) << "round " << round;
  }
  EXPECT_GT(sawOld, 0);  // some kills landed before the rename
}

}  // namespace
#endif
