/*
 * Checks WritePackage byte by byte: a finished package is the player template, the appended data
 * and a 180-byte trailer, and a refused or failed write leaves the earlier output as it was. Each
 * WriterTest gets a temporary program folder, a job that names the inputs and a trailer. The
 * caller sets the address fields, the sound kind and the logo flag; the writer fills in the rest
 * of what it appends. Where a message box is due, a ScriptedModal must exist before the call to
 * answer it. The PackageTrailerLayout tests check the trailer functions without writing files.
 */
#include "parcelon/package_writer.h"
#include "libs/files/atomic_file.h"
#include "libs/platform/win_types.h"
#include "parcelon/parcelon_strings.h"
#include "tests/parcelon/package_files.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <cstring>

using namespace parcelon;
using parceltest::Filled;
using parceltest::ReadBytes;

static testsupport::TestHookRegistrar reg(&InstallParcelonStrings);

namespace {

// The trailer's memory is its form in the file, so this can be compared directly with the end of a
// package.
QByteArray Bytes(const PackageTrailer& t) { return QByteArray(reinterpret_cast<const char*>(&t), int(kTrailerSize)); }

// Uses EXPECT because ASSERT cannot return from a function with a value; after a failed read the
// caller still gets a trailer, but the test is marked failed.
PackageTrailer TrailerOf(const QByteArray& file) {
  PackageTrailer t;
  EXPECT_TRUE(ReadTrailer(reinterpret_cast<const uint8_t*>(file.constData()), size_t(file.size()), t));
  return t;
}

// The offset counts from the start of the trailer, not of the file, which must hold at least 180
// bytes. The word may be unaligned there, hence memcpy.
uint32_t Word(const QByteArray& file, int offset) {
  uint32_t v = 0;
  std::memcpy(&v, file.constData() + file.size() - int(kTrailerSize) + offset, 4);
  return v;
}

struct WriterTest : ::testing::Test {
  parceltest::ProgramFolder pf;
  QByteArray gif = QByteArray("GIF89a") + Filled('G', 120);
  QByteArray style = QByteArray("GIF87a") + Filled('S', 70);
  QByteArray sound = QByteArray("MThd") + Filled('M', 50);
  PackageJob job;
  PackageTrailer trailer;

  // MissingInputWritesNothing also calls this before each of its cases, so it has to work more
  // than once on the same folder.
  void SetUp() override {
    pf.Put(QStringLiteral("msgfiles/box.gif"), style);
    job.programFolder = pf.folder;
    job.outputPath = pf.Path(QStringLiteral("out.exe"));
    job.gifPath = pf.Put(QStringLiteral("anim.gif"), gif);
    SetTrailerConstants(trailer);
  }
};

// Distinct values make two swapped fields show. The font starts at 16: its weight, after four
// 4-byte fields, is at 32, and its face name, 28 bytes in, at 44.
TEST(PackageTrailerLayout, FieldsSitAtTheirOffsets) {
  PackageTrailer t;
  SetTrailerMarker(t);
  SetTrailerConstants(t);
  t.urlLength = 0x11;
  t.gifSize = 0x22;
  t.soundKind = 0x33;
  t.logoSize = 0x44;
  t.lastPosition = 0x55;
  t.font.lfWeight = 190;
  SetFaceName(t.font, "Arial", 5);
  QByteArray b = Bytes(t);
  ASSERT_EQ(b.size(), 180);
  // The explicit length keeps the NUL, which is the fourth byte of the marker.
  EXPECT_EQ(b.left(4), QByteArray("NBU\0", 4));
  const std::pair<int, uint32_t> words[] = {{80, 0x11}, {112, 0x22}, {132, 0x33}, {148, 0x44}, {156, 0x55},
                                            {32, 190},  {164, 20},   {168, 20},   {172, 220},  {176, 220}};
  for (auto [offset, value] : words) EXPECT_EQ(Word(b, offset), value) << "offset " << offset;
  EXPECT_EQ(b.mid(44, 6), QByteArray("Arial\0", 6));
}

TEST(PackageTrailerLayout, FaceNameIsBoundedAndWholeCharacters) {
  LOGFONTA f;
  // Of the 40 letters 31 are kept, which leaves the last of the 32 bytes for the NUL.
  std::string longName(40, 'A');
  SetFaceName(f, longName.data(), longName.size());
  EXPECT_EQ(FaceNameLength(f), 31u);
  std::string cyr = std::string(30, 'a') + "Жж";  // the 2-byte "Ж" would straddle byte 31
  SetFaceName(f, cyr.data(), cyr.size());
  EXPECT_EQ(FaceNameLength(f), 30u);
  std::memset(f.lfFaceName, 'B', 32);  // a reader must stop at 32 without a NUL
  EXPECT_EQ(FaceNameLength(f), 32u);
}

TEST(PackageTrailerLayout, OldDataMustFitTheFile) {
  PackageTrailer t;
  SetTrailerMarker(t);
  t.gifSize = 100;
  // 100 bytes of GIF and 180 of trailer leave one byte of player in 281, and none in 280.
  EXPECT_TRUE(TrailerFits(t, 281));
  EXPECT_FALSE(TrailerFits(t, 280));  // nothing of the player would remain
  t.gifSize = 0xFFFFFF00u;
  // A wrapped sum would be 256, and with the trailer 436, which would seem to fit in 5000.
  t.soundSize = 0x200;  // wraps to 0x100 in 32 bits
  EXPECT_FALSE(TrailerFits(t, 5000));
  t = PackageTrailer();
  t.urlEnabled = 1;
  // The length alone equals the whole file, so no room is left for the trailer.
  t.urlLength = 1000;
  EXPECT_FALSE(TrailerFits(t, 1000));
}

TEST_F(WriterTest, GifOnlyIsPlayerGifTrailer) {
  job.urlText = "http://example.org";  // typed, box unchecked: recorded, not appended
  // The writer leaves this length as the caller set it, even for an address it does not append.
  trailer.urlLength = uint32_t(job.urlText.size());
  ASSERT_TRUE(WritePackage(job, trailer));
  QByteArray out = ReadBytes(job.outputPath);
  ASSERT_EQ(out.size(), pf.player.size() + gif.size() + 180);
  EXPECT_EQ(out.left(pf.player.size()), pf.player);
  EXPECT_EQ(out.mid(pf.player.size(), gif.size()), gif);
  // From 116 on these are the style, sound and logo entries, three words each: present, kind and
  // size. All must stay zero when only a GIF is packed.
  for (int offset : {4, 8, 116, 120, 124, 128, 132, 136, 140, 144, 148}) EXPECT_EQ(Word(out, offset), 0u) << offset;
  EXPECT_EQ(Word(out, 80), 18u);
  EXPECT_EQ(Word(out, 104), 1u);
  EXPECT_EQ(Word(out, 108), 2u);
  EXPECT_EQ(Word(out, 112), uint32_t(gif.size()));
  EXPECT_TRUE(QFileInfo(job.outputPath).isExecutable() == QFileInfo(pf.Path("exe.qxe")).isExecutable());
}

TEST_F(WriterTest, StyleWithEmptyMessageAppendsTheStyleOnly) {
  job.styleIndex = 1;
  job.styleName = QStringLiteral("box.gif");
  ASSERT_TRUE(WritePackage(job, trailer));
  QByteArray out = ReadBytes(job.outputPath);
  // The trailer is taken from the output itself, so this line checks what stands before it; the
  // fields are checked below.
  EXPECT_EQ(out, pf.player + gif + style + Bytes(TrailerOf(out)));
  PackageTrailer t = TrailerOf(out);
  EXPECT_EQ(t.messagePresent, 0u);
  EXPECT_EQ(t.messageLength, 0u);
  EXPECT_EQ(t.stylePresent, 1u);
  EXPECT_EQ(t.styleKind, kKindGif);
  EXPECT_EQ(t.styleSize, uint32_t(style.size()));
}

// The data goes GIF, style, logo, sound, address, message, while the trailer lists the sound
// before the logo. A reader that walked the data in trailer order would mix those two up.
TEST_F(WriterTest, DataOrderDiffersFromTrailerOrder) {
  job.styleIndex = 2;
  job.styleName = QStringLiteral("box.gif");
  job.soundPath = pf.Put(QStringLiteral("tune.MID"), sound);
  job.urlText = "http://x.ru";
  job.messageText = QStringLiteral("Привет").toUtf8();
  trailer.urlEnabled = 1;
  trailer.urlLength = uint32_t(job.urlText.size());
  trailer.soundKind = kKindMidi;
  trailer.logoFlag = 1;
  ASSERT_TRUE(WritePackage(job, trailer));
  QByteArray out = ReadBytes(job.outputPath);
  // WritePackage fills in the caller's trailer, so after the call it must equal the one in the
  // file.
  EXPECT_EQ(out, pf.player + gif + style + pf.logo + sound + job.urlText + job.messageText + Bytes(trailer));
  PackageTrailer t = TrailerOf(out);
  EXPECT_EQ(t.messagePresent, 1u);
  EXPECT_EQ(t.messageLength, 12u);  // bytes, not characters
  const uint32_t entries[][3] = {{t.gifPresent, t.gifKind, t.gifSize},
                                 {t.stylePresent, t.styleKind, t.styleSize},
                                 {t.soundPresent, t.soundKind, t.soundSize},
                                 {t.logoPresent, t.logoKind, t.logoSize}};
  const uint32_t expected[][3] = {{1, 2, uint32_t(gif.size())},
                                  {1, 2, uint32_t(style.size())},
                                  {1, 5, uint32_t(sound.size())},
                                  {1, 2, uint32_t(pf.logo.size())}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_EQ(entries[i][j], expected[i][j]) << "entry " << i << " field " << j;
}

TEST_F(WriterTest, MissingInputWritesNothing) {
  struct Case {
    const char* name;
    std::function<void()> breakIt;
  } cases[] = {
      {"logo",
       [&] {
         QFile::remove(pf.Path("logo.gif"));
         trailer.logoFlag = 1;
       }},
      {"gif", [&] { job.gifPath = pf.Path("none.gif"); }},
      {"sound", [&] { job.soundPath = pf.Path("none.wav"); }},
      {"style",
       [&] {
         job.styleIndex = 1;
         job.styleName = QStringLiteral("gone.emf");
       }},
      {"empty gif", [&] { job.gifPath = pf.Put("empty.gif", {}); }},
      {"gif is a folder", [&] { job.gifPath = pf.Path("msgfiles"); }},
      {"sound of 4 GiB",  // the size field is 32-bit; the sparse file costs no disk
       [&] {
         job.soundPath = pf.Path("huge.wav");
         QFile huge(job.soundPath);
         // One byte more than 32 bits can count: cut to the field, the size would read 0. A failed
         // ASSERT here leaves only the lambda, not the test.
         ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(1) << 32));
       }},
  };
  for (const Case& c : cases) {
    SetUp();
    // Clears the logoFlag that the first case sets, so the later cases do not ask for the deleted
    // logo.
    trailer = PackageTrailer();
    c.breakIt();
    EXPECT_FALSE(WritePackage(job, trailer)) << c.name;
    EXPECT_FALSE(QFile::exists(job.outputPath)) << c.name;
    // The filter also matches hidden names that contain out.exe, so a temporary file left beside
    // the output would be found.
    EXPECT_EQ(QDir(pf.folder).entryList(QDir::Hidden | QDir::Files).filter("out.exe").size(), 0) << c.name;
  }
}

// The chosen kind's template is the one copied; a missing one is named in the message.
TEST_F(WriterTest, EachKindStartsWithItsOwnTemplateAndAMissingOneIsNamed) {
  const struct {
    PackageTarget target;
    const char* file;
    QByteArray player;
  } kinds[] = {{PackageTarget::Linux, "exe.qxe", pf.player}, {PackageTarget::Windows, "exe-win.qxe", pf.windowsPlayer}};
  for (const auto& kind : kinds) {
    job.target = kind.target;
    ASSERT_TRUE(WritePackage(job, trailer)) << kind.file;
    const QByteArray written = ReadBytes(job.outputPath);
    EXPECT_TRUE(written.startsWith(kind.player)) << kind.file;
    // The GIF must follow at once, at byte 300 or 400; the prefix alone would not show extra bytes
    // after the template.
    EXPECT_EQ(written.mid(kind.player.size(), 3), "GIF") << kind.file;
  }
  for (const auto& kind : kinds) {
    // The first loop left a package here, which would make the check for no output fail.
    QFile::remove(job.outputPath);
    // Kept and put back so that only one template is missing at a time; the other one must not be
    // used in its place.
    const QByteArray kept = ReadBytes(pf.Path(kind.file));
    QFile::remove(pf.Path(kind.file));
    job.target = kind.target;
    testsupport::ScriptedModal modal;
    modal.ExpectMessage(win::IDOK, QDir::toNativeSeparators(pf.Path(kind.file)));
    EXPECT_FALSE(WritePackage(job, trailer)) << kind.file;
    EXPECT_FALSE(QFile::exists(job.outputPath)) << kind.file;
    pf.Put(kind.file, kept);
  }
}

// A template that already carries a package: asked first, then cut exactly or left alone.
TEST_F(WriterTest, OldTrailerInTemplateIsCutOnlyAfterYes) {
  PackageTrailer old;
  SetTrailerMarker(old);
  old.gifSize = 30;
  old.soundSize = 20;
  old.messageLength = 5;
  old.urlEnabled = 1;
  old.urlLength = 7;
  // 30 + 20 + 5 + 7 bytes, the sum of the old sizes. Cutting one byte more or less would spoil the
  // comparison with the bare player below.
  QByteArray oldData = Filled('o', 62);
  pf.Put("exe.qxe", pf.player + oldData + Bytes(old));
  QByteArray before = QByteArray("previous package");
  pf.Put("out.exe", before);
  // No comes first, while out.exe still holds the previous package; the template must also keep
  // its old data for the second turn.
  for (int answer : {win::IDNO, win::IDYES}) {
    bool declined = false;
    job.onDeclined = [&] { declined = true; };
    testsupport::ScriptedModal modal;
    modal.ExpectMessage(answer, QStringLiteral("Do you want to overwrite this information?"));
    // A fresh copy each turn, because WritePackage changes the trailer it is given.
    PackageTrailer t = trailer;
    EXPECT_EQ(WritePackage(job, t).has_value(), answer == win::IDYES);
    EXPECT_EQ(declined, answer == win::IDNO);
    QByteArray out = ReadBytes(job.outputPath);
    if (answer == win::IDNO) EXPECT_EQ(out, before);
    else EXPECT_EQ(out, pf.player + gif + Bytes(t));
    ASSERT_EQ(modal.Messages().size(), 1u);
    EXPECT_EQ(modal.Messages()[0].caption, QStringLiteral("Overwrite the file?"));
  }
}

TEST_F(WriterTest, DamagedOldTrailerIsRefusedAndChangesNothing) {
  // The template has 480 bytes. The second pair wraps to 256 in 32 bits and would seem to fit, the
  // third is negative as a signed number, and the last needs exactly 300 + 180.
  const uint32_t sizes[][2] = {{1000000, 0}, {0xFFFFFF00u, 0x200}, {0x80000000u, 0}, {uint32_t(pf.player.size()), 0}};
  QByteArray before("old output");
  pf.Put("out.exe", before);
  for (auto [gifSize, soundSize] : sizes) {
    PackageTrailer old;
    SetTrailerMarker(old);
    old.gifSize = gifSize;  // the last case leaves no byte of player in front of the data
    old.soundSize = soundSize;
    QByteArray tpl = pf.player + Bytes(old);
    pf.Put("exe.qxe", tpl);
    testsupport::ScriptedModal modal;
    modal.ExpectMessage(win::IDOK, QStringLiteral("do not fit"));
    EXPECT_FALSE(WritePackage(job, trailer)) << gifSize;
    EXPECT_EQ(ReadBytes(job.outputPath), before);
    EXPECT_EQ(ReadBytes(pf.Path("exe.qxe")), tpl);
  }
}

TEST_F(WriterTest, OutputThatIsAnInputIsRefused) {
  job.soundPath = pf.Put("s.wav", sound);
  trailer.soundKind = kKindWave;
  const QString inputs[] = {pf.Path("exe.qxe"), job.gifPath, job.soundPath, pf.Path("msgfiles/box.gif")};
  job.styleIndex = 1;
  job.styleName = QStringLiteral("box.gif");
  for (const QString& input : inputs) {
    QString link = pf.Path("link.exe");
    // QFile::link does not replace an existing name, so the link of the previous turn has to go
    // first.
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(input, link));
    QByteArray before = ReadBytes(input);
    // The link is a different path to the same file, so comparing the names alone would miss it.
    for (const QString& out : {input, link}) {
      job.outputPath = out;
      testsupport::ScriptedModal modal;
      modal.ExpectMessage(win::IDOK, QStringLiteral("cannot be one of the files"));
      EXPECT_FALSE(WritePackage(job, trailer)) << out.toStdString();
      EXPECT_EQ(ReadBytes(input), before);
    }
  }
}

TEST_F(WriterTest, FailedWriteLeavesTheOldPackage) {
  QByteArray before("a package the user already had");
  pf.Put("out.exe", before);
  // Before the first byte, after one, at the end of the 300-byte player, and at 429, three bytes
  // into the trailer.
  const int64_t failAt[] = {0, 1, pf.player.size(), pf.player.size() + gif.size() + 3};
  for (int64_t at : failAt) {
    files::AtomicFileFaults faults;
    faults.failWriteAtByte = at;
    files::SetAtomicFileFaults(&faults);
    PackageTrailer t = trailer;
    EXPECT_FALSE(WritePackage(job, t)) << at;
    // The hook points at a local, so it must be cleared before the turn ends. The check above is
    // an EXPECT, which lets a failure still reach this line.
    files::SetAtomicFileFaults(nullptr);
    EXPECT_EQ(ReadBytes(job.outputPath), before) << at;
    // The one match is the old package itself; a second would be a leftover temporary file.
    EXPECT_EQ(QDir(pf.folder).entryList(QDir::Hidden | QDir::Files).filter("out.exe").size(), 1) << at;
  }
}

}  // namespace

namespace {

// Root may write anything (and the tests run as root in CI): the writer is asked what an
// ordinary user would be told, the owner's write bit.
bool OwnerMayWrite(const QString& path) { return QFile::permissions(path).testFlag(QFileDevice::WriteOwner); }

TEST_F(WriterTest, ReadOnlyOutputIsLeftAlone) {
  QByteArray before("read-only package");
  const QString out = pf.Put("out.exe", before);
  QFile::setPermissions(out, QFileDevice::ReadOwner);
  // Replaces the writer's own test of the output, so the read-only bit decides even when root runs
  // the tests.
  job.outputWritable = &OwnerMayWrite;
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK, QStringLiteral("Copy file error"));
  EXPECT_FALSE(WritePackage(job, trailer));
  EXPECT_EQ(ReadBytes(out), before);
}

}  // namespace
