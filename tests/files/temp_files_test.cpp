/*
 * Exercises making, holding and sweeping temporary files and folders, with a new QTemporaryDir for
 * each test. The sweep tests set real leftovers beside look-alikes, sweep once, then compare the
 * returned count and check path by path what is still there. A hold lasts as long as its
 * descriptor or holder object, so these stay open until the sweep has been checked.
 */
#include "libs/files/temp_files.h"

#include "libs/files/atomic_file.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

TEST(TempFiles, NamesAreUniqueNewFilesWithThePrefix) {
  QTemporaryDir dir;
  QString a = platform::GetTempFileName(dir.path(), "fdxyz");
  QString b = platform::GetTempFileName(dir.path(), "fdx");
  ASSERT_FALSE(a.isEmpty());
  ASSERT_FALSE(b.isEmpty());
  EXPECT_NE(a, b);
  // The prefix given was "fdxyz", yet only its first three letters are expected in the name.
  EXPECT_TRUE(QFileInfo(a).fileName().startsWith("fdx"));
  EXPECT_TRUE(QFileInfo(a).exists());
  EXPECT_EQ(QFileInfo(a).size(), 0);
  // Masks out all but the read and write bits for others; the result has to be empty, so other
  // users can't open the file.
  EXPECT_EQ(QFileInfo(a).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
  EXPECT_TRUE(platform::GetTempFileName("/nonexistent-dir-q", "fdx").isEmpty());
  EXPECT_TRUE(platform::GetTempPath().endsWith('/'));
}

TEST(TempFiles, OnlyOwnLeftOversThatNoRunningProgramHoldsAreRemoved) {
  QTemporaryDir dir;
  const QString stale = platform::GetTempFileName(dir.path(), "fdu");
  const QString staleOptimizer = platform::GetTempFileName(dir.path(), "fdx");
  const QString held = platform::GetTempFileName(dir.path(), "fdu");
  const QString otherPrefix = platform::GetTempFileName(dir.path(), "abc");
  const QString otherUser = platform::GetTempFileName(dir.path(), "fdx");
  // The link's own name fits the swept prefix "fdu" while its target's does not, so both deleting
  // the link and following it would show in the checks below.
  const QString link = dir.filePath("fduLINKED.tmp");
  ASSERT_TRUE(QFile::link(otherPrefix, link));
  // A separate open file holds its own lock, as another running editor would.
  const int fd = ::open(QFile::encodeName(held).constData(), O_RDWR);
  ASSERT_TRUE(files::HoldTempFile(fd));
  const bool root = ::geteuid() == 0;
  // Only root may give a file away. Without root, otherUser still belongs to the caller and counts
  // as one more leftover.
  if (root) {
    ASSERT_EQ(::chown(QFile::encodeName(otherUser).constData(), 65534, 65534), 0);
  }

  // As root the two are stale and staleOptimizer; otherwise otherUser goes as well, which makes
  // three.
  EXPECT_EQ(files::RemoveStaleTempFiles(dir.path(), {"fdu", "fdx"}), root ? 2 : 3);
  EXPECT_FALSE(QFileInfo::exists(stale));
  EXPECT_FALSE(QFileInfo::exists(staleOptimizer));
  EXPECT_TRUE(QFileInfo::exists(held));
  EXPECT_TRUE(QFileInfo::exists(otherPrefix));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  if (root) {
    EXPECT_TRUE(QFileInfo::exists(otherUser));
  }
  ::close(fd);
}

// Measuring folders of a killed editor go at the next start; one a running editor holds, and
// anything that only looks like one, stays.
TEST(TempFiles, OnlyLeftOverFoldersThatNoRunningProgramHoldsAreRemoved) {
  QTemporaryDir dir;
  // EXPECT is used because ASSERT returns without a value, which a lambda that returns a path
  // can't do.
  auto make = [&](const QString& name, bool withFile) {
    EXPECT_TRUE(QDir().mkpath(dir.filePath(name)));
    if (withFile) {
      QFile f(dir.filePath(name + "/~fdopti.89a"));
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write("measured");
    }
    return dir.filePath(name);
  };
  const QString stale = make("fdo-AbCdEf", true);
  const QString staleEmpty = make("fdo-GhIjKl", false);
  const QString held = make("fdo-HeLd01", true);
  // Has the right name but holds a subfolder, which is enough to keep the whole folder.
  const QString nested = make("fdo-NeSt01", true);
  make("fdo-NeSt01/inner", false);
  // Seven characters follow "fdo-" here, against six in the folders that are swept.
  const QString other = make("fdo-AbCdEfG", true);
  const QString target = make("elsewhere", true);
  ASSERT_TRUE(QFile::link(target, dir.filePath("fdo-LiNk01")));
  // The result is a descriptor, negative on failure; closing it at the end of the test is up to
  // the caller.
  const int hold = files::HoldTempFolder(held);
  ASSERT_GE(hold, 0);

  EXPECT_EQ(files::RemoveStaleTempFolders(dir.path(), "fdo-"), 2);
  EXPECT_FALSE(QFileInfo::exists(stale));
  EXPECT_FALSE(QFileInfo::exists(staleEmpty));
  EXPECT_TRUE(QFileInfo::exists(held + "/~fdopti.89a"));
  EXPECT_TRUE(QFileInfo::exists(nested + "/inner"));
  EXPECT_TRUE(QFileInfo::exists(other + "/~fdopti.89a"));
  EXPECT_TRUE(QFileInfo::exists(target + "/~fdopti.89a"));
  EXPECT_TRUE(QFileInfo(dir.filePath("fdo-LiNk01")).isSymLink());
  ::close(hold);
}

// A held temporary file stays held from its making to its end, also once a save has put a new
// file under its name (as every save does: a new file renamed over the old one), and goes then.
TEST(TempFiles, AHeldFileOutlivesEverySweepUntilItGoes) {
  QTemporaryDir dir;
  QString path;
  {
    // The inner block ends the holder's life before the last check, so the path is copied out
    // first.
    files::HeldTempFile held(dir.path(), "fdxyz");
    path = held.Path();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("fdx"));
    EXPECT_EQ(files::RemoveStaleTempFiles(dir.path(), {"fdx"}), 0);
    files::AtomicFile save(path);
    ASSERT_TRUE(save.Write("GIF89a", 6));
    ASSERT_TRUE(save.Commit());
    EXPECT_EQ(files::RemoveStaleTempFiles(dir.path(), {"fdx"}), 0) << "the new content is held too";
    EXPECT_EQ(QFileInfo(path).size(), 6);
  }
  EXPECT_FALSE(QFileInfo::exists(path)) << "gone with its holder";

  files::HeldTempFile early(dir.path(), "fdx");
  ASSERT_FALSE(early.Path().isEmpty());
  early.Remove();
  EXPECT_FALSE(QFileInfo::exists(early.Path()));
  // A holder that could not make its file reports this through an empty path.
  EXPECT_TRUE(files::HeldTempFile("/nonexistent-dir-q", "fdx").Path().isEmpty());
}
