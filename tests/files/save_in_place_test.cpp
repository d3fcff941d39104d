// A target with other hard links is rewritten in place. Two saves of it at once, from two
// processes, leave one complete content, never a mix of both; a save killed during the copy
// is finished at the next open or save of the target, or at the next start, which says so
// once.
#include "libs/files/atomic_file.h"
#include "libs/files/read_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

constexpr int kContentBytes = 1024 * 1024;  // several pieces of the copy, so two copies can interleave

// One save of content that is every byte `fill`, written and then held until `go` has a
// byte, so that both saves reach the copy over the target together.
pid_t SaveInChild(const QString& path, char fill, int ready, int go) {
  const pid_t child = ::fork();
  if (child == 0) {
    const QByteArray content(kContentBytes, fill);
    // Each copy is put aside for a moment half-way, as a busy machine may do.
    static files::AtomicFileFaults faults;
    faults.pauseInCopyAtByte = kContentBytes / 2;
    faults.pauseMs = 20;
    files::SetAtomicFileFaults(&faults);
    files::AtomicFile file(path);
    bool ok = file.Open() && file.Write(content.constData(), size_t(content.size()));
    char byte = 1;
    ok = ::write(ready, &byte, 1) == 1 && ::read(go, &byte, 1) == 1 && ok;
    ::_exit(ok && file.Commit() ? 0 : 1);
  }
  return child;
}

bool EndedWell(pid_t child) {
  int status = 0;
  return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(SaveInPlace, TwoSavesAtOnceLeaveOneCompleteContent) {
  QTemporaryDir dir, state;
  qputenv("XDG_STATE_HOME", state.path().toUtf8());  // the records of rewrites under way
  const QString target = dir.filePath("t.gif");
  const QString other = dir.filePath("other-name.gif");
  ASSERT_TRUE(files::WriteFileAtomically(target, "old", 3));
  ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()), 0);
  int mixed = 0;
  for (int round = 0; round < 200; ++round) {
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t a = SaveInChild(target, 'a', ready[1], go[0]);
    const pid_t b = SaveInChild(other, 'b', ready[1], go[0]);  // through the other name: the same file
    char bytes[2];
    ASSERT_EQ(::read(ready[0], bytes, 1) + ::read(ready[0], bytes + 1, 1), 2);
    ASSERT_EQ(::write(go[1], "gg", 2), 2);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    EXPECT_TRUE(EndedWell(a)) << "round " << round;
    EXPECT_TRUE(EndedWell(b)) << "round " << round;
    const QByteArray now = ReadAll(target);
    const bool whole = now == QByteArray(kContentBytes, 'a') || now == QByteArray(kContentBytes, 'b');
    mixed += !whole;
    EXPECT_EQ(ReadAll(other), now);
  }
  EXPECT_EQ(mixed, 0) << "of 200 rounds";
  qunsetenv("XDG_STATE_HOME");
}

QStringList g_notices;
void Notice(const QString& message) { g_notices << message; }

TEST(SaveInPlace, ASaveKilledDuringTheCopyIsFinishedAtTheNextOpenSaveOrStart) {
  QTemporaryDir dir;
  const QString target = dir.filePath("t.gif");
  const QString other = dir.filePath("other-name.gif");
  const QByteArray oldBytes(kContentBytes, 'o');
  QByteArray newBytes(kContentBytes, 'n');
  for (int i = 0; i < kContentBytes; i += 4096) newBytes[i] = char(i / 4096);
  QTemporaryDir state;  // where rewrites under way are recorded, for the start-up
  qputenv("XDG_STATE_HOME", state.path().toUtf8());
  files::SetSaveNoticeHandler(Notice);
  QRandomGenerator random(23);
  int mixedAfterKill = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    QFile::remove(other);
    ASSERT_TRUE(files::WriteFileAtomically(target, oldBytes.constData(), size_t(oldBytes.size())));
    ASSERT_EQ(::link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      static files::AtomicFileFaults faults;
      faults.killInCopyAtByte = random.bounded(kContentBytes);
      files::SetAtomicFileFaults(&faults);
      (void)files::WriteFileAtomically(target, newBytes.constData(), size_t(newBytes.size()));
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save was not killed during its copy";
    mixedAfterKill += ReadAll(other) != oldBytes && ReadAll(other) != newBytes;

    g_notices.clear();
    // The next open finishes it, or the next save, through either name, or the next start.
    const enum { kOpen, kSave, kStart } by = round % 3 == 0 ? kOpen : round % 3 == 1 ? kSave : kStart;
    const QString name = round % 2 == 0 ? target : other;
    if (by == kOpen) {
      const files::FileRead read = files::ReadRegularFile(name, 2 * kContentBytes);
      ASSERT_TRUE(read.Ok());
      EXPECT_EQ(read.bytes, newBytes);
    } else if (by == kSave) {
      ASSERT_TRUE(files::WriteFileAtomically(name, "next", 4));
    } else {
      files::FinishInterruptedRewrites();
    }
    EXPECT_EQ(ReadAll(other), by == kSave ? QByteArray("next") : newBytes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "a copy was left beside the target";
    EXPECT_TRUE(QDir(state.filePath("quillet/rewrites")).isEmpty()) << "a record of the rewrite was left";
    ASSERT_EQ(g_notices.size(), 1);
    EXPECT_TRUE(g_notices[0].contains(by == kStart ? target : name) && g_notices[0].contains("interrupted"))
        << g_notices[0].toStdString();
    // Said once: nothing is left to finish.
    EXPECT_TRUE(files::ReadRegularFile(target, 2 * kContentBytes).Ok());
    EXPECT_EQ(g_notices.size(), 1);
  }
  files::SetSaveNoticeHandler(nullptr);
  qunsetenv("XDG_STATE_HOME");
  EXPECT_GT(mixedAfterKill, 150) << "the kills should land inside the copy";
}

}  // namespace
