/*
 * Checks that a save either replaces its target whole or leaves it as it was. AtomicFile is
 * opened, written in pieces and committed; WriteFileAtomically does the same in one call. Failures
 * are provoked through a process-wide fault setting, which each test clears again before it goes
 * on. The folder listings include hidden files, since the new file beside the target has a name
 * that starts with a dot.
 */
#include "libs/files/atomic_file.h"

#include "libs/files/temp_files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// An unreadable file gives empty bytes, so comparing with non-empty content also proves that the
// file exists.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct FaultCase {
  const char* name;
  files::AtomicFileFaults faults;
};

class AtomicFileFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(AtomicFileFaultTest, FailureLeavesTargetAndNoStrayFile) {
  QTemporaryDir dir;
  const QString target = dir.filePath("out.gif");
  const QByteArray before("the old content that must survive");
  ASSERT_TRUE(files::WriteFileAtomically(target, before.constData(), size_t(before.size())));
  ::chmod(QFile::encodeName(target).constData(), 0640);

  // Set only after the old content has been written, or that first save would fail too.
  files::SetAtomicFileFaults(&GetParam().faults);
  QByteArray next(5000, 'x');
  files::AtomicFile file(target);
  bool ok = file.Open();
  // 5000 bytes go out as seven pieces of 700 and one of 100. Fault offset 700 is therefore the
  // first byte of the second piece, and 4999 the last byte of the final one.
  for (int i = 0; ok && i < next.size(); i += 700)
    ok = file.Write(next.constData() + i, size_t(std::min(700, int(next.size()) - i)));
  // After a failed write there is no commit; the fsync and rename faults let the writes pass and
  // strike here.
  ok = ok && file.Commit();
  files::SetAtomicFileFaults(nullptr);

  EXPECT_FALSE(ok);
  EXPECT_FALSE(file.ErrorText().isEmpty());
  EXPECT_EQ(ReadAll(target), before);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
  struct stat st {};
  ::stat(QFile::encodeName(target).constData(), &st);
  // The mode was set by hand after the first save, so a changed mode would show that the target
  // had been replaced or touched.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// The first value is the byte offset at which writing fails, -1 for none; the two flags fail the
// fsync and the rename.
INSTANTIATE_TEST_SUITE_P(
    Faults, AtomicFileFaultTest,
    ::testing::Values(FaultCase{"first_byte", {0, false, false}}, FaultCase{"mid_block", {1, false, false}},
                      FaultCase{"block_boundary", {700, false, false}}, FaultCase{"last_byte", {4999, false, false}},
                      FaultCase{"fsync", {-1, true, false}}, FaultCase{"rename", {-1, false, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AtomicFile, CommitReplacesContentKeepsModeAndFollowsSymlink) {
  QTemporaryDir dir;
  const QString real = dir.filePath("real.pal");
  const QString link = dir.filePath("link.pal");
  ASSERT_TRUE(files::WriteFileAtomically(real, "old", 3));
  ::chmod(QFile::encodeName(real).constData(), 0604);
  ASSERT_TRUE(QFile::link(real, link));

  // Saving through the link has to replace the file it points to; renaming over the link itself
  // would leave real.pal with the old content.
  ASSERT_TRUE(files::WriteFileAtomically(link, "new!", 4));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(ReadAll(real), QByteArray("new!"));
  struct stat st {};
  ::stat(QFile::encodeName(real).constData(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0604u);
  EXPECT_TRUE(files::IsSameFile(link, real));
}

// A new file of an earlier save whose writer was killed before renaming it goes with the
// next successful save of the same target; one another save still holds, and names that
// only look alike, stay.
TEST(AtomicFile, CommitRemovesNewFilesLeftByKilledSavesOfTheSameTarget) {
  QTemporaryDir dir;
  const QString target = dir.filePath("t.gif");
  // Only the first is a leftover to remove: the second is held below, the third has seven
  // characters after the last dot instead of six, and the fourth belongs to another target.
  for (const char* name : {".t.gif.AbCdEf", ".t.gif.HeLd01", ".t.gif.AbCdEfG", ".u.gif.AbCdEf"}) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("left over");
  }
  // The hold goes with this descriptor, so it stays open until after the successful save.
  const int held = ::open(QFile::encodeName(dir.filePath(".t.gif.HeLd01")).constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_TRUE(files::HoldTempFile(held));

  // A failed save removes nothing: what it would remove may be all the user has.
  const files::AtomicFileFaults rename{-1, false, true};
  files::SetAtomicFileFaults(&rename);
  EXPECT_FALSE(files::WriteFileAtomically(target, "new", 3));
  files::SetAtomicFileFaults(nullptr);
  EXPECT_TRUE(QFile::exists(dir.filePath(".t.gif.AbCdEf")));

  ASSERT_TRUE(files::WriteFileAtomically(target, "new", 3));
  ::close(held);
  QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
  left.sort();
  EXPECT_EQ(left, (QStringList{".t.gif.AbCdEfG", ".t.gif.HeLd01", ".u.gif.AbCdEf", "t.gif"}));
}

TEST(AtomicFile, UncommittedFileIsDiscarded) {
  QTemporaryDir dir;
  {
    // The inner block ends the object's life without a Commit, and its destructor has to remove
    // the new file before the folder is listed.
    files::AtomicFile file(dir.filePath("never.gif"));
    ASSERT_TRUE(file.Open());
    ASSERT_TRUE(file.Write("abc", 3));
  }
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST(AtomicFile, MissingFolderFailsClearly) {
  files::AtomicFile file("/nonexistent-folder-xyz/out.gif");
  EXPECT_FALSE(file.Open());
  EXPECT_TRUE(file.ErrorText().contains("Cannot create"));
}

}  // namespace
