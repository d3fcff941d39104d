/*
 * Builds RIFF palette files byte by byte, feeds them to the reader and compares the writer's
 * output with the same builders. Small helpers make numbers, chunks and entries, and Pal joins
 * them according to a PalSpec whose stated sizes may contradict the bytes really present. The
 * fixture puts the files in a temporary folder of its own. The remaining tests cover paths that
 * are not regular files and writes that fail, where an existing file has to survive.
 */
#include "quillet/palette/palette_file.h"
#include "libs/common/common_strings.h"
#include "libs/common/error_slot.h"
#include "libs/files/atomic_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// RIFF numbers are little-endian, so the lowest byte goes first: 16 becomes 10 00 00 00 in hex.
QByteArray U32(uint32_t v) {
  QByteArray b;
  for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xFF));
  return b;
}
QByteArray U16(int v) { return QByteArray(1, char(v & 0xFF)) + char((v >> 8) & 0xFF); }

// A negative size means the true body length; any other value is written as given while the body
// stays as it is. The pad byte follows the real length and is not counted in the size: "abc"
// states 3 and takes 4 + 4 + 3 + 1 = 12 bytes.
QByteArray Chunk(const QByteArray& id, const QByteArray& body, int64_t size = -1) {
  QByteArray b = id + U32(uint32_t(size < 0 ? body.size() : size)) + body;
  if (body.size() % 2) b.append('\0');
  return b;
}

// Red and green both follow from the index, so one entry tells its own position: number 15 has red
// 15 and green 240.
QByteArray Entries(int count) {
  QByteArray e;
  for (int i = 0; i < count; ++i) e += QByteArray(1, char(i)) + char(255 - i) + char(i / 2) + char(0);
  return e;
}

struct PalSpec {
  int count = 16;
  int64_t entriesOverride = -1;  // bytes of entries present; -1: count × 4
  QByteArray form = "PAL ";
  // Here -1 stands for the true size; other values go into the header without changing the
  // content.
  int64_t riffSize = -1, dataSize = -1;
  QByteArray before, after;
  int version = 0x300;
};

// With the defaults the data body is 4 + 64 = 68 bytes, the RIFF body 4 + 8 + 68 = 80 and the
// whole file 88.
QByteArray Pal(const PalSpec& s) {
  QByteArray entries = Entries(s.count);
  // Only the bytes are cut; the count in the header stays, so a file can claim 65535 entries and
  // hold 16.
  if (s.entriesOverride >= 0) entries = entries.left(int(s.entriesOverride));
  const QByteArray data = Chunk("data", U16(s.version) + U16(s.count & 0xFFFF) + entries, s.dataSize);
  const QByteArray body = s.form + s.before + data + s.after;
  return "RIFF" + U32(uint32_t(s.riffSize < 0 ? body.size() : s.riffSize)) + body;
}

class PaletteFileTest : public ::testing::Test {
 protected:
  // Every call reuses the same name, and Truncate keeps the tail of a longer earlier file from
  // showing through. The QFile closes on return, so the bytes are on file before the reader opens
  // it.
  QString Write(const QByteArray& bytes) {
    const QString path = m_dir.filePath("p.pal");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
  }
  QTemporaryDir m_dir;
};

struct ReadCase {
  const char* name;
  QByteArray bytes;
  int count;  // 0: not a valid palette file
};

TEST_F(PaletteFileTest, ReadsValidFilesAndRefusesBrokenOnes) {
  const QByteArray pal16 = Pal({});
  QByteArray padNonZero = Pal({.before = Chunk("INFO", "abc")});
  // 12 bytes of RIFF header, 8 of chunk header and 3 of "abc" put the pad at offset 23. Its value
  // must not matter to the reader.
  padNonZero[12 + 8 + 3] = 1;  // the pad byte after the odd chunk
  // The stated RIFF size does not decide: one too big or too small is still read. The data chunk's
  // own size does: 20 bytes cannot hold the 4 + 64 that 16 entries need. Sizes near the 32-bit
  // maximum would wrap if the pad or the 8-byte header were added in 32 bits, sending the reader
  // backwards. Of two data chunks the first counts, and one nested in a LIST is not found.
  const ReadCase cases[] = {
      {"16 entries", pal16, 16},
      {"empty", QByteArray(), 0},
      {"8 bytes", "RIFF" + U32(0), 0},
      {"RIFX", "RIFX" + pal16.mid(4), 0},
      {"other form", Pal({.form = "WAVE"}), 0},
      {"no data chunk", "RIFF" + U32(12) + "PAL " + Chunk("offl", "1234"), 0},
      {"odd chunk before data, pad byte set", padNonZero, 16},
      {"chunk size 0xFFFFFFFF before data", Pal({.before = "JUNK" + U32(0xFFFFFFFF)}), 0},
      {"chunk size 0xFFFFFFFE before data", Pal({.before = "JUNK" + U32(0xFFFFFFFE)}), 0},
      {"riff size beyond the file", Pal({.riffSize = 0x7FFFFFFF}), 16},
      {"riff size too small", Pal({.riffSize = 4}), 16},
      {"data shorter than its count", Pal({.dataSize = 20, .after = Chunk("JUNK", QByteArray(64, '\0'))}), 0},
      {"file ends inside the entries", pal16.left(pal16.size() - 10), 0},
      {"data chunk under 8 bytes", Pal({.dataSize = 4}).left(24), 0},
      {"count 0", Pal({.count = 0}), 0},
      {"count 1", Pal({.count = 1}), 1},
      {"count 256", Pal({.count = 256}), 256},
      {"count 257", Pal({.count = 257}), 0},
      {"count 0xFFFF", Pal({.count = 0xFFFF, .entriesOverride = 64}), 0},
      {"version 0", Pal({.version = 0}), 16},
      {"two data chunks", Pal({.count = 2, .after = Chunk("data", U16(0x300) + U16(3) + QByteArray(12, '\0'))}), 2},
      {"data only inside a LIST",
       "RIFF" + U32(0) + "PAL " + Chunk("LIST", "pal " + Chunk("data", U16(0x300) + U16(2) + Entries(2))), 0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    palette::PaletteFileRecord record;
    // A value no case expects, so a refused file must really set the count to 0.
    record.count = 99;
    const bool ok = palette::ReadPaletteFile(Write(c.bytes), record);
    EXPECT_EQ(ok, c.count > 0);
    EXPECT_EQ(record.valid, c.count > 0);
    EXPECT_EQ(record.count, c.count);
    EXPECT_EQ(record.path, m_dir.filePath("p.pal"));
    if (!ok) continue;
    ASSERT_TRUE(record.palette);
    ASSERT_EQ(record.palette->GetEntryCount(), c.count);
    // Checking the last entry shows that all of them were read in place: for 256 it must have red
    // 255 and green 0.
    const platform::PALETTEENTRY last = record.palette->Entries().back();
    EXPECT_EQ(last.peRed, uint8_t(c.count - 1));
    EXPECT_EQ(last.peGreen, uint8_t(255 - (c.count - 1)));
  }
}

// Each path must be refused without hanging: a plain open of a FIFO waits for a writer, and
// /dev/zero never ends.
TEST_F(PaletteFileTest, MissingOrSpecialFilesAreNotValid) {
  const QString fifo = m_dir.filePath("pipe.pal");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString& path : {m_dir.filePath("none.pal"), fifo, QStringLiteral("/dev/zero"), m_dir.path()}) {
    palette::PaletteFileRecord record;
    EXPECT_FALSE(palette::ReadPaletteFile(path, record)) << path.toStdString();
    EXPECT_FALSE(record.valid);
  }
}

TEST_F(PaletteFileTest, WritesTheExactLayoutAndReadsItBack) {
  for (int count : {2, 16, 256}) {
    SCOPED_TRACE(count);
    const QByteArray block = U16(0x300) + U16(count) + Entries(count);
    const QString path = m_dir.filePath("out.pal");
    // Only a pointer is passed, so the writer has to take the length from the count inside the
    // block; that count must match the entries behind it.
    ASSERT_TRUE(palette::WritePaletteFile(path, reinterpret_cast<const uint8_t*>(block.constData())));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The RIFF size covers the form type (4), the chunk header (8), version and count (4) and the
    // entries, hence 16 + 4 × count. For 16 colours that is 80, with 68 in the data chunk and 88
    // bytes in the file.
    EXPECT_EQ(bytes, "RIFF" + U32(uint32_t(16 + 4 * count)) + "PAL data" + U32(uint32_t(4 + 4 * count)) + block);
    EXPECT_EQ(bytes.size(), 24 + 4 * count);
    palette::PaletteFileRecord record;
    ASSERT_TRUE(palette::ReadPaletteFile(path, record));
    EXPECT_EQ(record.count, count);
  }
}

TEST_F(PaletteFileTest, FailedWriteRecordsWhyAndKeepsTheOldFile) {
  const QByteArray block = U16(0x300) + U16(2) + Entries(2);
  const auto* data = reinterpret_cast<const uint8_t*>(block.constData());
  EXPECT_FALSE(palette::WritePaletteFile(m_dir.filePath("no/such/folder/x.pal"), data));
  EXPECT_EQ(common::c32GetDLLErrInfo().id, 4002);

  const QString path = Write("old palette");
  files::AtomicFileFaults faults;
  // The complete file would be 24 + 8 = 32 bytes, so the write breaks off partway.
  faults.failWriteAtByte = 10;
  files::SetAtomicFileFaults(&faults);
  EXPECT_FALSE(palette::WritePaletteFile(path, data));
  // Taken out again before the FIFO check below, which must fail for its own reason, and before
  // the local object it points to goes away.
  files::SetAtomicFileFaults(nullptr);
  EXPECT_EQ(common::c32GetDLLErrInfo().id, common::kStrCannotWrite);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "old palette");

  // A FIFO is not a palette file: refused at once, naming it, instead of waiting for a reader.
  const QString fifo = m_dir.filePath("pipe.pal");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const files::FileResult written = palette::WritePaletteFile(fifo, data);
  ASSERT_FALSE(written);
  const QString& reason = written.error().reason;
  EXPECT_TRUE(reason.contains(fifo) && reason.contains("not a regular file")) << reason.toStdString();
}

}  // namespace
