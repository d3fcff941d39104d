// Reading packages made by the packager's writer, damaged trailers, the sound, the font and
// the address rule.
#include "parcelon/player/package_reader.h"
#include "parcelon/parcelon_strings.h"
#include "parcelon/picture/message_font.h"
#include "parcelon/player/player_seams.h"
#include "parcelon/player/sound_source.h"
#include "tests/parcelon/player/player_fixtures.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <cstring>

using namespace parcelon;
using parceltest::Filled;
using parceltest::ReadBytes;

static testsupport::TestHookRegistrar reg(&InstallParcelonStrings);

namespace {

// Reads until the device returns 0 or less, so an error ends the loop just as the end of the data
// does; a caller notices it only by comparing the bytes.
QByteArray ReadAll(QIODevice& device) {
  QByteArray all;
  char buffer[7];  // small reads, so the bounds of the range are met mid-buffer
  // Only the n bytes received are appended, since the last read is usually short: 11 bytes arrive
  // as 7 and then 4.
  for (qint64 n; (n = device.read(buffer, sizeof buffer)) > 0;) all.append(buffer, n);
  return all;
}

TEST(PackageReader, FindsEveryBlockTheWriterAppended) {
  parceltest::ProgramFolder pf;
  // The blocks differ in length and filling, so a wrong offset or two swapped places can't compare
  // equal by chance.
  const QByteArray gif = QByteArray("GIF89a") + Filled('G', 90), style = QByteArray("GIF87a") + Filled('S', 30);
  const QByteArray sound = parceltest::Wave(1, 1, 8000, 8, Filled('w', 11));
  PackageJob job;
  job.programFolder = pf.folder;
  job.outputPath = pf.Path("out.exe");
  job.gifPath = pf.Put("anim.gif", gif);
  job.soundPath = pf.Put("tune.wav", sound);
  job.styleIndex = 1;
  job.styleName = "box.gif";
  pf.Put("msgfiles/box.gif", style);
  job.urlText = "https://example.org/";
  // Lengths count UTF-8 bytes, not letters: these 6 Cyrillic letters take 12 bytes.
  job.messageText = QStringLiteral("Привет").toUtf8();
  PackageTrailer t;
  // Only the choices and the URL's length are set here. The sizes of the files are left to
  // WritePackage, and the layout read back below depends on them.
  SetTrailerConstants(t);
  t.logoFlag = 1;
  t.urlEnabled = 1;
  t.urlLength = uint32_t(job.urlText.size());
  t.soundKind = kKindWave;
  t.defaultSize = 1;
  ASSERT_TRUE(WritePackage(job, t));
  const auto layout = ReadPackageLayout(job.outputPath);
  ASSERT_TRUE(layout) << layout.error().toStdString();
  // The animation begins right where the player's own bytes end.
  EXPECT_EQ(layout->gif.offset, uint64_t(pf.player.size()));
  const std::pair<const BlockPlace*, QByteArray> blocks[] = {
      {&layout->gif, gif},     {&layout->style, style},     {&layout->logo, pf.logo},
      {&layout->sound, sound}, {&layout->url, job.urlText}, {&layout->message, job.messageText}};
  for (const auto& [place, bytes] : blocks) EXPECT_EQ(ReadBlock(job.outputPath, *place), bytes);

  auto stream = OpenPackageSound(job.outputPath, *layout);
  ASSERT_TRUE(stream) << stream.error().toStdString();
  EXPECT_EQ(stream->format, (PcmFormat{8000, 1, SampleType::UInt8}));
  EXPECT_EQ(ReadAll(*stream->samples), Filled('w', 11));  // exactly the data chunk, streamed
}

// Trailers the writer never produces; each must be refused before any block is read.
TEST(PackageReader, DamagedTrailersAreRefused) {
  // LayoutOfPackage works from a trailer and a file size alone, so these cases need no file on
  // disk.
  const uint64_t file = 10'000;
  PackageTrailer good;
  SetTrailerMarker(good);
  SetTrailerConstants(good);
  good.gifPresent = 1, good.gifKind = kKindGif, good.gifSize = 500;
  // The undamaged trailer has to pass; otherwise the rows below could be refused for a reason they
  // don't name.
  ASSERT_TRUE(LayoutOfPackage(good, file));
  struct Row {
    const char* name;
    void (*damage)(PackageTrailer&);
    uint64_t fileSize;
  };
  // Where a row sets more than the field it names, the rest keeps other rules satisfied. "Nothing
  // left of the player" makes the animation fill everything before the trailer, which puts it at
  // offset 0: it fits the file exactly and is still refused.
  const Row rows[] = {
      {"no marker", [](PackageTrailer& t) { t.marker[3] = 'X'; }, file},
      {"no animation", [](PackageTrailer& t) { t.gifSize = 0; }, file},
      {"animation kind", [](PackageTrailer& t) { t.gifKind = 1; }, file},
      {"sizes beyond the file", [](PackageTrailer& t) { t.gifSize = 1'000'000; }, file},
      {"32-bit sum wraps",
       [](PackageTrailer& t) {
         // 0xFFFFFF00 + 0x200 is 0x100000100, which 32 bits cut to 0x100. Those 256 bytes would
         // seem to fit the file, so the sum needs a wider type.
         t.gifSize = 0xFFFFFF00u, t.soundPresent = 1, t.soundKind = kKindWave, t.soundSize = 0x200;
       },
       file},
      {"size above 2 GiB", [](PackageTrailer& t) { t.gifSize = 0x80000000u; }, file},
      {"nothing left of the player", [](PackageTrailer& t) { t.gifSize = uint32_t(file - kTrailerSize); }, file},
      {"URL beyond the file",
       [](PackageTrailer& t) {
         // Either size would fit alone; together they take the whole 10,000 bytes and leave no
         // room for the trailer.
         t.urlEnabled = 1, t.urlLength = 4000;
         t.gifSize = 6000;
       },
       file},
      {"style kind", [](PackageTrailer& t) { t.stylePresent = 1, t.styleKind = 3, t.styleSize = 10; }, file},
      {"sound kind", [](PackageTrailer& t) { t.soundPresent = 1, t.soundKind = 6, t.soundSize = 10; }, file},
      {"absent file with a size", [](PackageTrailer& t) { t.logoSize = 10; }, file},
      {"position code", [](PackageTrailer& t) { t.lastPosition = 42; }, file},
      {"loop count", [](PackageTrailer& t) { t.loopCount = 70000; }, file},
      {"box size", [](PackageTrailer& t) { t.messagePresent = 1, t.messageLength = 5, t.width = 5000, t.height = 60; },
       file},
      {"huge message",
       [](PackageTrailer& t) {
         // The file is large enough for these 9,000 bytes, so the refusal comes from a limit on
         // the message itself.
         t.messagePresent = 1, t.messageLength = 9000;
         // With the default size chosen, the zero width and height can't be the reason for the
         // refusal.
         t.defaultSize = 1;
       },
       100'000},
      {"shorter than a trailer", [](PackageTrailer&) {}, 100},
  };
  for (const Row& row : rows) {
    // Each row starts from a fresh copy, so the damage doesn't add up from row to row.
    PackageTrailer t = good;
    row.damage(t);
    const auto refused = LayoutOfPackage(t, row.fileSize);
    // The error text exists only on a refusal, so an accepted row has to stop the test before it
    // is read.
    ASSERT_FALSE(refused) << row.name;
    EXPECT_FALSE(refused.error().empty()) << row.name;
  }
}

TEST(PackageReader, AMessageLengthWithoutTheFlagIsCountedButNotShown) {
  PackageTrailer t;
  // The constants are left unset on purpose of the smallest case: the marker and the sizes are
  // enough for a layout.
  SetTrailerMarker(t);
  t.gifPresent = 1, t.gifKind = kKindGif, t.gifSize = 100, t.messageLength = 7;
  const auto layout = LayoutOfPackage(t, 1000);
  ASSERT_TRUE(layout);
  // The animation starts at 713. Leaving out the 7 unflagged message bytes would give 720 and cut
  // off its beginning.
  EXPECT_EQ(layout->gif.offset, 1000u - 180 - 7 - 100);
  EXPECT_FALSE(layout->message.Present());
}

TEST(WaveSound, FormatsAndDamage) {
  QTemporaryDir dir;
  struct Row {
    const char* name;
    QByteArray wave;
    bool plays;
    PcmFormat format;
    QByteArray samples;
  };
  // Nine bytes are not a whole number of 4-byte frames, yet the stereo and float rows expect them
  // all: the stream hands out the data chunk as it stands.
  const QByteArray pcm = Filled('a', 9);
  QByteArray extensible = parceltest::Wave(0xFFFE, 2, 48000, 16, pcm);
  // The LIST chunk has 3 bytes and a padding byte, because RIFF chunks start at even offsets;
  // skipping only 3 would miss the "data" name. In the "cut short" row the data chunk still
  // announces 9 bytes but only 5 are there, and those 5 are played.
  const Row rows[] = {
      {"16-bit stereo", parceltest::Wave(1, 2, 44100, 16, pcm), true, {44100, 2, SampleType::Int16}, pcm},
      {"float", parceltest::Wave(3, 1, 22050, 32, pcm), true, {22050, 1, SampleType::Float}, pcm},
      {"chunk before the samples",
       parceltest::Wave(1, 1, 8000, 8, pcm, QByteArray("LIST") + parceltest::Le32(3) + "abc" + '\0'),
       true,
       {8000, 1, SampleType::UInt8},
       pcm},
      {"cut short",
       parceltest::Wave(1, 1, 8000, 8, pcm).chopped(4),
       true,
       {8000, 1, SampleType::UInt8},
       pcm.chopped(4)},
      {"ADPCM", parceltest::Wave(2, 1, 8000, 4, pcm), false, {}, {}},
      {"no channels", parceltest::Wave(1, 0, 8000, 8, pcm), false, {}, {}},
      {"not RIFF", QByteArray("MThd") + Filled('x', 40), false, {}, {}},
  };
  for (const Row& row : rows) {
    const QString path = dir.filePath("pkg");
    // The filling on both sides differs from the samples, so reading before the sound's start or
    // past its end would show in the result, above all in the row that is cut short.
    const QByteArray file = Filled('P', 33) + row.wave + Filled('T', 20);  // the sound sits inside a package
    parceltest::WriteBytes(path, file);
    auto stream = OpenWaveSound(path, {33, uint32_t(row.wave.size())});
    ASSERT_EQ(bool(stream), row.plays) << row.name << ": " << (stream ? "plays" : stream.error().toStdString());
    // Refused rows leave the format and samples empty, as they are never compared.
    if (!stream) continue;
    EXPECT_EQ(stream->format, row.format) << row.name;
    EXPECT_EQ(ReadAll(*stream->samples), row.samples) << row.name;
  }
}

TEST(MidiSound, RendersWithTheSystemSoundFont) {
  // The test depends on what the machine has installed, so without a sound font it is skipped, not
  // failed.
  const QString font = FindSoundFont();
  if (font.isEmpty()) GTEST_SKIP() << "no General MIDI sound font installed";
  auto stream = OpenMidiSound(parceltest::ShortMidi(), font);
  ASSERT_TRUE(stream) << stream.error().toStdString();
  EXPECT_EQ(stream->format, (PcmFormat{44100, 2, SampleType::Int16}));
  // A second is 44,100 frames of 2 channels with 2 bytes each, 176,400 bytes; the bounds below are
  // therefore 44,100 and 1,764,000 bytes.
  const QByteArray pcm = ReadAll(*stream->samples);
  EXPECT_GT(pcm.size(), 44100 * 4 / 4);   // at least a quarter of a second of sound
  EXPECT_LT(pcm.size(), 44100 * 4 * 10);  // and it ends
  int peak = 0;
  // The condition asks for both bytes of a sample, so an odd byte at the end is not read as half
  // of one.
  for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
    int16_t sample;
    // Copied, not cast, because a byte buffer promises no alignment for 16-bit values.
    std::memcpy(&sample, pcm.constData() + i, 2);
    peak = std::max(peak, std::abs(int(sample)));
  }
  // A silent stream of the right length would pass the size checks; the peak rules it out.
  EXPECT_GT(peak, 1000) << "the note is heard";
  EXPECT_FALSE(OpenMidiSound(QByteArray("not a midi file"), font));
  EXPECT_FALSE(OpenMidiSound(parceltest::ShortMidi(), QString()));
}

TEST(MessageFont, TheRecordBecomesAQtFont) {
  LOGFONTA lf;
  SetFaceName(lf, "Arial", 5);
  // A negative height is the size of the em itself, so -19 becomes 19 pixels; a positive one is
  // the height of the whole cell.
  lf.lfHeight = -19;
  lf.lfWeight = 700;
  lf.lfItalic = 1;
  lf.lfUnderline = 1;
  QFont font = FontFromLogFont(lf);
  EXPECT_EQ(font.family(), QStringLiteral("Arial"));                       // the name is kept...
  EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("Liberation Sans"));  // ...and drawn metric-compatibly
  EXPECT_EQ(font.pixelSize(), 19);
  EXPECT_EQ(font.weight(), QFont::Bold);
  EXPECT_TRUE(font.italic() && font.underline() && !font.strikeOut());
  lf.lfHeight = 40;  // a cell height: the em is smaller
  EXPECT_LT(FontFromLogFont(lf).pixelSize(), 40);
  // The lowest 32-bit value has no positive counterpart, so a plain negation would overflow. The
  // size is held at 500, and the negative weight is raised to 1.
  lf.lfHeight = int32_t(0x80000000u);
  lf.lfWeight = -5;
  EXPECT_EQ(FontFromLogFont(lf).pixelSize(), 500);
  EXPECT_EQ(FontFromLogFont(lf).weight(), 1);
  EXPECT_EQ(FaceNameOf(LOGFONTA{}), QStringLiteral("Arial"));
  // A COLORREF holds red in its lowest byte: here red 00, green 80 and blue FF. The 02 on top is
  // not part of the colour.
  EXPECT_EQ(ColorOfColorref(0x02FF8000), QColor(0, 0x80, 0xFF));
}

TEST(UrlRule, OnlyWebAndMailAddressesAreOpened) {
  const std::pair<const char*, bool> rows[] = {{"http://example.org/", true},
                                               {"HTTPS://example.org/a?b=c", true},
                                               {"mailto:friend@example.org", true},
                                               {"  https://example.org  ", true},
                                               {"file:///etc/passwd", false},
                                               {"javascript:alert(1)", false},
                                               {"example.org", false},
                                               {"http://", false},
                                               {"mailto:", false},
                                               {"smb://server/share", false},
                                               {"", false}};
  for (auto [text, open] : rows) EXPECT_EQ(IsOpenableUrl(QString::fromUtf8(text)), open) << text;
}

}  // namespace
