/*
 * Checks which paths the bounded file readers accept and how much they return. One table runs
 * through ReadRegularFile or ReadRegularFilePrefix, comparing the failure kind, the bytes and the
 * buffer's capacity for regular files, a FIFO, a folder, a device and a missing path.
 */
#include "libs/files/read_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {
using files::ReadFailure;

TEST(ReadRegularFile, OnlyRegularFilesAreReadAndExactlyTheirSize) {
  QTemporaryDir dir;
  const QString file = dir.filePath("f.gif"), fifo = dir.filePath("fifo"), folder = dir.filePath("folder");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 15 bytes, so a limit of 15 still reads the file and 14 refuses it; the limit is inclusive.
    // The prefix form cuts at its limit instead and returns the first 6.
    f.write("GIF89a-69-bytes");
  }
  // Nobody opens the writing end, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  ASSERT_TRUE(QDir().mkpath(folder));
  const struct {
    const char* name;
    QString path;
    int64_t limit;
    bool prefix;
    ReadFailure failure;
    QByteArray bytes;
  } cases[] = {
      {"regular", file, 1 << 30, false, ReadFailure::kNone, "GIF89a-69-bytes"},
      {"at the limit", file, 15, false, ReadFailure::kNone, "GIF89a-69-bytes"},
      {"over the limit", file, 14, false, ReadFailure::kTooLarge, ""},
      {"prefix", file, 6, true, ReadFailure::kNone, "GIF89a"},
      {"FIFO without a writer", fifo, 100, false, ReadFailure::kNotRegular, ""},  // must not block
      {"folder", folder, 100, false, ReadFailure::kNotRegular, ""},
      {"device", "/dev/zero", 100, false, ReadFailure::kNotRegular, ""},
      {"missing", dir.filePath("none"), 100, false, ReadFailure::kOpen, ""},
  };
  for (const auto& c : cases) {
    const files::FileRead read =
        c.prefix ? files::ReadRegularFilePrefix(c.path, c.limit) : files::ReadRegularFile(c.path, c.limit);
    EXPECT_EQ(read.failure, c.failure) << c.name;
    EXPECT_EQ(read.bytes, c.bytes) << c.name;
    // Memory follows the file, never the limit asked for.
    EXPECT_LE(read.bytes.capacity(), 64) << c.name;
    // An error text is present exactly when the read failed.
    EXPECT_EQ(read.Ok(), read.ErrorText().isEmpty()) << c.name;
  }
}

}  // namespace
