/*
 * Checks that GetTempFileName creates a new, empty file under a different name on each call,
 * closed to other users, and returns an empty string when the folder does not exist.
 */
#include "libs/platform/temp_files.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

TEST(TempFiles, NamesAreUniqueNewFilesWithThePrefix) {
  QTemporaryDir dir;
  QString a = platform::GetTempFileName(dir.path(), "fdxyz");
  QString b = platform::GetTempFileName(dir.path(), "fdx");
  ASSERT_FALSE(a.isEmpty());
  ASSERT_FALSE(b.isEmpty());
  EXPECT_NE(a, b);
  // The prefix passed was fdxyz, but just its first three letters are required.
  EXPECT_TRUE(QFileInfo(a).fileName().startsWith("fdx"));
  EXPECT_TRUE(QFileInfo(a).exists());
  EXPECT_EQ(QFileInfo(a).size(), 0);
  EXPECT_EQ(QFileInfo(a).permissions() & (QFile::ReadOther | QFile::WriteOther), QFile::Permissions());
  EXPECT_TRUE(platform::GetTempFileName("/nonexistent-dir-q", "fdx").isEmpty());
  EXPECT_TRUE(platform::GetTempPath().endsWith('/'));
}
