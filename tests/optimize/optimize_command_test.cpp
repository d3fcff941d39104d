/*
 * Runs the optimize command inside the test process and judges it by its exit code, its captured
 * output and the files it leaves on disk. Each test starts from a fresh temporary folder holding a
 * small generated animation as input, with the settings put back to their defaults. Pictures are
 * compared after compositing, so the optimiser may store frames differently as long as the same
 * pixels are shown. Many tests run the command several times into one output path, so bytes or
 * sizes must be read before the next run replaces them.
 */
#include "quillet/cli/cli.h"

#include "engine_fixture.h"
#include "libs/common/format_thousands.h"
#include "libs/settings/settings_store.h"
#include "quillet/base/settings.h"
#include "quillet/document/gif_extensions.h"
#include "quillet/resources/string_table.h"
#include "tests/support/scripted_modal.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace testopt;

namespace {

static testsupport::TestHookRegistrar reg(&quillet::InstallQuilletStrings);

// The tests expect code 0 for success, 1 when a file cannot be processed or a result is refused,
// and 2 for a wrong command line.
struct CliResult {
  int code;
  QString out, err;
};

// A file that cannot be opened gives an empty array, the same as an empty file, so callers assert
// the exit code of the run first.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The strings are declared before the streams that point at them and so outlive them. Both streams
// are flushed before the strings are copied into the result.
CliResult RunCli(const QStringList& args) {
  QString out, err;
  QTextStream o(&out), e(&err);
  cli::Io io{o, e};
  const int code = cli::Run(args, io);
  o.flush();
  e.flush();
  return {code, out, err};
}

class OptimizeCommand : public testing::Test {
 protected:
  void SetUp() override {
    // The command reads the editor's settings: from a store of this test's own.
    settings::SetRegistryFile(m_dir.filePath("registry.json"));
    base::ResetSettingsToDefaults();
    // Four frames of a square moving over a flat background, eight colours.
    auto doc = MakeDoc(32, 32, 8);
    // Frame k has an 8 × 8 square of colour 2 + k in rows 8 to 15, starting at column 4k; for k =
    // 3 that is colour 5 in columns 12 to 19. Neighbouring squares overlap by four columns.
    for (int k = 0; k < 4; ++k) {
      std::vector<uint8_t> px(32 * 32, 1);
      for (int y = 8; y < 16; ++y)
        for (int x = 4 * k; x < 4 * k + 8; ++x) px[size_t(y * 32 + x)] = uint8_t(2 + k);
      // Each frame covers the whole screen, though little changes between two of them: from k = 0
      // to k = 1 only columns 0 to 11 of eight rows differ, 96 of 1024 pixels. That repetition is
      // what the optimiser can remove.
      AddFrame(*doc, 32, 32, px, -1, 1, 10);
    }
    int loops = 0;
    doc->GetHeader()->SetLoopCount(loops);
    doc->SetQuietSave(true);
    // The save options come from the settings reset above, so the input does not depend on what an
    // earlier test changed. If the save fails, the test body is not run.
    ASSERT_TRUE(testsupport::Shown(doc->OnSaveDocument(In(), document::SaveOptionsFrom(base::Settings()))));
  }
  // The store is let go here, while its file still exists: m_dir deletes the folder only when the
  // fixture is destroyed, after this.
  void TearDown() override {
    settings::SetRegistryFile(QString());
    base::ResetSettingsToDefaults();
  }
  QString In() const { return m_dir.filePath("in.gif"); }
  // SetUp does not create this file, so a test can take its existence as proof that a run wrote
  // it.
  QString Out() const { return m_dir.filePath("out.gif"); }
  QTemporaryDir m_dir;
};

}  // namespace

TEST_F(OptimizeCommand, WritesASmallerFileAndReportsTheFigures) {
  const CliResult r = RunCli({"optimize", In(), "-o", Out(), "--no-global-palette"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.isEmpty());
  const qint64 before = QFileInfo(In()).size(), after = QFileInfo(Out()).size();
  EXPECT_LT(after, before);
  // FormatThousands changes its argument in place, hence the separate strings. The expected
  // figures come from the files on disk, so the report is checked against what was really written.
  QString sizeBefore = QString::number(before), sizeAfter = QString::number(after);
  FormatThousands(sizeBefore);
  FormatThousands(sizeAfter);
  EXPECT_TRUE(r.out.contains("Before optimization: " + sizeBefore + " Bytes")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("After optimization:  " + sizeAfter + " Bytes")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("Mean PSNR:           identical")) << r.out.toStdString();
  // This run replaces the output of the first, so the pixel comparison below looks at the file
  // written without a PSNR calculation.
  const CliResult quiet = RunCli({"optimize", In(), "-o", Out(), "--no-global-palette", "--no-psnr"});
  ASSERT_EQ(quiet.code, 0);
  EXPECT_TRUE(quiet.out.contains("Mean PSNR:           Not available.")) << quiet.out.toStdString();
  // Lossless: a viewer sees the same.
  const auto a = ShownFile(In()), b = ShownFile(Out());
  // The sizes must match before the loop, which indexes both vectors by the length of the first.
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].pixels, b[i].pixels);
}

// A file already at the output path shows whether a refused run leaves the old content alone.
TEST_F(OptimizeCommand, RefusesALargerResultUnlessAllowed) {
  QFile old(Out());
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("keep me");
  old.close();
  // 256 colours for an eight-colour animation, as the editor writes them: the table alone
  // outgrows the input.
  CliResult r = RunCli({"optimize", In(), "-o", Out(), "--colors", "256", "--keep-redundant", "--editor-rules"});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains("larger")) << r.err.toStdString();
  // The figures still go to standard output when the result is refused; only the refusal itself
  // goes to the error stream.
  EXPECT_TRUE(r.out.contains("Saving:              Not available.")) << r.out.toStdString();
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("keep me"));
  old.close();

  // The same arguments plus the permission. The output now really is larger than the input, which
  // confirms that the refusal above was about size. A table of 256 colours takes 768 bytes, one of
  // eight only 24.
  r = RunCli(
      {"optimize", In(), "-o", Out(), "--colors", "256", "--keep-redundant", "--editor-rules", "--allow-larger"});
  EXPECT_EQ(r.code, 0) << r.err.toStdString();
  EXPECT_GT(QFileInfo(Out()).size(), QFileInfo(In()).size());
}

TEST_F(OptimizeCommand, ErrorsAreOneLine) {
  struct Case {
    QStringList args;
    int code;
    const char* text;
  };
  // The first two cases are files that cannot be read or written and give 1; the rest are command
  // lines refused with 2. Numbers are tried just outside their range, such as 4 for 1 to 3 and 201
  // or -1 for 0 to 200. In "--lossy -1" the second word must be taken as the value, not as another
  // option.
  const Case cases[] = {
      {{"optimize", m_dir.filePath("none.gif"), "-o", Out()}, 1, "none.gif"},
      {{"optimize", In(), "-o", m_dir.filePath("no/such/dir/out.gif")}, 1, "out.gif"},
      {{"optimize", In(), "-o", Out(), "--colors", "1"}, 2, "--colors"},
      {{"optimize", In(), "-o", Out(), "--colors", "x"}, 2, "--colors"},
      {{"optimize", In()}, 2, "usage"},
      {{"optimize", In(), "-o", Out(), "--bogus"}, 2, "unknown option '--bogus'"},
      {{"optimize", In(), "-o", Out(), "--effort"}, 2, "--effort needs a value"},
      {{"optimize", In(), "-o", Out(), "--effort", "4"}, 2, "--effort takes a number from 1 to 3"},
      {{"optimize", In(), In(), "-o", Out()}, 2, "--out-dir"},
      {{"optimize", In(), "-o", Out(), "--in-place"}, 2, "exclude"},
      {{"optimize", In(), "--out-dir", m_dir.path(), "--in-place"}, 2, "exclude"},
      {{"optimize", In(), "--out-dir", In()}, 2, "not a folder"},
      {{"optimize", In(), "--in-place", "--jobs", "0"}, 2, "--jobs"},
      {{"optimize", In(), "--in-place", "--json"}, 2, "--json"},
      {{"optimize", "--in-place"}, 2, "usage"},
      {{"optimize", In(), "-o", Out(), "--lossy=201"}, 2, "--lossy takes a number from 0 to 200, not '201'"},
      {{"optimize", In(), "-o", Out(), "--lossy", "-1"}, 2, "--lossy takes a number from 0 to 200, not '-1'"},
      {{"optimize", In(), "-o", Out(), "--lossy=high"}, 2, "--lossy takes a number from 0 to 200, not 'high'"},
      {{"optimize", In(), "-o", Out(), "--lossy="}, 2, "--lossy= needs a number"},
      {{"optimize", In(), "-o", Out(), "--lossy", "--editor-rules"}, 2, "--lossy and --editor-rules exclude"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.code, c.code);
    // Counting newlines checks that the message is exactly one line and ends with a line break.
    EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(c.text)) << r.err.toStdString();
    // No case may leave an output file, and since none is removed between cases, a stray one would
    // fail the later cases too.
    EXPECT_FALSE(QFile::exists(Out()));
  }
}

// --lossy=0 is lossless: the same bytes as without it, in each mode; a level that lets the
// fixture's colours stand for each other writes fewer bytes and a PSNR below identical.
// --lossy alone takes the default level and leaves the next word to be the file.
TEST_F(OptimizeCommand, LossyZeroWritesTheLosslessBytesAndALevelFewer) {
  // The empty list is the command with its default palette handling.
  const QStringList modes[] = {{"--no-global-palette"}, {}, {"--colors", "4", "--dither"}, {"--effort", "3"}};
  for (const QStringList& mode : modes) {
    SCOPED_TRACE(mode.join(' ').toStdString());
    // --allow-larger keeps a size refusal from ending a mode early, since here only equality of
    // the bytes matters.
    const QStringList base = QStringList{"optimize", In(), "-o", Out(), "--allow-larger", "--no-psnr"} + mode;
    ASSERT_EQ(RunCli(base).code, 0);
    const QByteArray lossless = ReadAll(Out());
    // Both spellings are tried because the separate word has to be recognised as a number; a word
    // that is not one is left to be a file name, as the last run with --lossy shows.
    for (const QStringList& zero : {QStringList{"--lossy=0"}, QStringList{"--lossy", "0"}}) {
      ASSERT_EQ(RunCli(base + zero).code, 0);
      EXPECT_EQ(ReadAll(Out()), lossless);
    }
  }
  // A new lossless run is needed as reference, because the output path still holds the result of
  // the last mode. Its size is taken before the lossy run overwrites it.
  const CliResult lossless = RunCli({"optimize", In(), "-o", Out(), "--no-global-palette"});
  const qint64 losslessBytes = QFileInfo(Out()).size();
  const CliResult lossy = RunCli({"optimize", In(), "-o", Out(), "--no-global-palette", "--lossy=200"});
  ASSERT_EQ(lossy.code, 0) << lossy.err.toStdString();
  EXPECT_LT(QFileInfo(Out()).size(), losslessBytes);
  // The pattern demands a number with its unit, so a report of "identical" would fail here.
  EXPECT_TRUE(lossy.out.contains(QRegularExpression("Mean PSNR: +[0-9.]+ dB"))) << lossy.out.toStdString();
  const CliResult byDefault = RunCli({"optimize", "--lossy", In(), "-o", Out()});
  EXPECT_EQ(byDefault.code, 0) << byDefault.err.toStdString();
  EXPECT_TRUE(RunCli({"optimize", "--help"}).out.contains("--lossy[=N]"));
}

// A batch run adds no bytes the user did not ask for: the editor's personal comment (on in
// its default settings) is written only with --personal-comment.
TEST_F(OptimizeCommand, WritesThePersonalCommentOnlyWhenAsked) {
  for (bool asked : {false, true}) {
    QStringList args{"optimize", In(), "-o", Out(), "--no-global-palette", "--no-psnr"};
    if (asked) args << "--personal-comment";
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    GifPtr gif = ReadBack(Out());
    ASSERT_TRUE(gif);
    const auto comments = Extensions(gif.get(), COMMENT_EXT_FUNC_CODE);
    // Only a comment that ends with the marker counts, so other comments in the file do not
    // disturb the result.
    const bool written = std::any_of(comments.begin(), comments.end(),
                                     [](const std::string& c) { return c.ends_with(gifext::kPersonalMarker); });
    // One comparison covers both directions: the comment is absent when not asked for and present
    // when it is.
    EXPECT_EQ(written, asked);
  }
}

// --json: the same figures for a script, as numbers.
TEST_F(OptimizeCommand, JsonFiguresMatchTheFiles) {
  // The empty entry selects the run without a global palette, which must be lossless; "16" selects
  // a reduced palette.
  for (const char* colors : {"", "16"}) {
    SCOPED_TRACE(colors);
    QStringList args{"optimize", In(), "-o", Out(), "--json"};
    args << (*colors ? QStringList{"--colors", colors} : QStringList{"--no-global-palette"});
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    // Text that does not parse would give an empty object whose numbers read as 0, so the parse is
    // checked before the fields. It also shows that nothing but JSON was printed.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    EXPECT_EQ(o["bytesBefore"].toInteger(), QFileInfo(In()).size());
    EXPECT_EQ(o["bytesAfter"].toInteger(), QFileInfo(Out()).size());
    EXPECT_EQ(o["bytesSaved"].toInteger(), QFileInfo(In()).size() - QFileInfo(Out()).size());
    EXPECT_FALSE(o["larger"].toBool());
    // The psnr field has two forms, a number or the string "identical". With 16 colours either is
    // accepted; without a global palette only the string is.
    if (*colors) {
      EXPECT_TRUE(o["psnr"].isDouble() || o["psnr"].toString() == "identical") << r.out.toStdString();
    } else {
      EXPECT_EQ(o["psnr"].toString(), "identical");
    }
  }
}

// Dithering belongs to the global optimized palette: asked for without one, the command says
// it does nothing and writes the same file as without it.
TEST_F(OptimizeCommand, DitherWithoutAGlobalPaletteIsNamedAsNoEffect) {
  const CliResult plain = RunCli({"optimize", In(), "-o", Out(), "--no-global-palette", "--no-psnr"});
  ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
  // The plain run is silent, so the message checked below can only come from adding --dither.
  EXPECT_TRUE(plain.err.isEmpty());
  const QByteArray expected = ReadAll(Out());
  const CliResult dithered = RunCli({"optimize", In(), "-o", Out(), "--no-global-palette", "--dither", "--no-psnr"});
  // The option without effect is a notice on the error stream and not a failure, so the code stays
  // 0.
  ASSERT_EQ(dithered.code, 0) << dithered.err.toStdString();
  EXPECT_TRUE(dithered.err.contains("--dither has no effect")) << dithered.err.toStdString();
  EXPECT_EQ(ReadAll(Out()), expected);
}

TEST_F(OptimizeCommand, ABatchWritesEveryFileItCanAndReportsTheOthers) {
  // Two good files (one of them twice, under one name from another folder), a broken one
  // and a missing one, on two threads: one line each, in the order given, and a total.
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("sub") && QDir(m_dir.path()).mkdir("results"));
  // The copy in sub has the same file name as the input, so both would be written to
  // results/in.gif. The later one must be reported as failed instead of overwriting the first.
  const QString second = m_dir.filePath("second.gif"), same = m_dir.filePath("sub/in.gif");
  const QString broken = m_dir.filePath("broken.gif"), missing = m_dir.filePath("missing.gif");
  ASSERT_TRUE(QFile::copy(In(), second) && QFile::copy(In(), same));
  QFile bad(broken);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The signature is right but no valid image follows, so the failure has to come from reading the
  // content.
  bad.write("GIF89a and nothing else");
  bad.close();
  const QString results = m_dir.filePath("results");
  const CliResult r = RunCli(
      {"optimize", In(), broken, second, missing, same, "--out-dir", results, "--no-global-palette", "--jobs", "2"});
  EXPECT_EQ(r.code, 1);
  // In a batch, failed files are reported among the result lines on standard output, and the error
  // stream stays empty.
  EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
  // Trimming drops the final line break, which would otherwise add an empty seventh line to the
  // five files and the total.
  const QStringList lines = r.out.trimmed().split('\n');
  ASSERT_EQ(lines.size(), 6) << r.out.toStdString();
  const struct {
    QString file;
    // The three failures in the total are the broken file, the missing one and the one with the
    // repeated name. The last row names no file, so only its text is checked.
    const char* text;
  } expected[] = {{In(), "PSNR identical"}, {broken, ": failed: "},    {second, "PSNR identical"},
                  {missing, ": failed: "},  {same, "an earlier file"}, {QString(), "5 files, 3 failed: "}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(lines[i].startsWith(expected[i].file)) << lines[i].toStdString();
    EXPECT_TRUE(lines[i].contains(expected[i].text)) << lines[i].toStdString();
  }
  for (const char* name : {"in.gif", "second.gif"}) {
    const auto a = ShownFile(In()), b = ShownFile(QDir(results).filePath(name));
    ASSERT_EQ(a.size(), b.size()) << name;
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].pixels, b[i].pixels) << name;
  }
  // Hidden files are counted too, so a leftover temporary file or partial result would show up as
  // a third entry.
  EXPECT_EQ(QDir(results).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(OptimizeCommand, InPlaceReplacesOnlyFilesThatGetSmaller) {
  // The second file is this command's own lossless result: optimising it again gains
  // nothing, so it must stay byte for byte as it is.
  ASSERT_EQ(RunCli({"optimize", In(), "-o", Out(), "--no-global-palette", "--no-psnr"}).code, 0);
  QFile done(Out());
  ASSERT_TRUE(done.open(QIODevice::ReadOnly));
  // Both files may be replaced by the run below, so their bytes, and the frames the input shows,
  // are kept beforehand.
  const QByteArray optimized = done.readAll();
  done.close();
  QFile original(In());
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray input = original.readAll();
  original.close();
  const auto shownBefore = ShownFile(In());

  const CliResult r = RunCli({"optimize", In(), Out(), "--in-place", "--no-global-palette", "--no-psnr"});
  // A file that is kept because it gains nothing counts as done and not as failed, so the code is
  // 0.
  ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  EXPECT_TRUE(r.out.contains("kept as it is")) << r.out.toStdString();
  EXPECT_TRUE(r.out.contains("2 files, 0 failed")) << r.out.toStdString();
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray replaced = original.readAll();
  original.close();
  EXPECT_LT(replaced.size(), input.size());
  ASSERT_TRUE(done.open(QIODevice::ReadOnly));
  // Equal bytes, not just an equal size, are required: a rewrite of the same length would also
  // break the promise to keep the file.
  EXPECT_EQ(done.readAll(), optimized);
  const auto shownAfter = ShownFile(In());
  ASSERT_EQ(shownBefore.size(), shownAfter.size());
  for (size_t i = 0; i < shownBefore.size(); ++i) EXPECT_EQ(shownBefore[i].pixels, shownAfter[i].pixels);
  // The pattern also matches names that continue after .gif, so a temporary file left beside
  // in.gif or out.gif would raise the count above 2. The settings file does not match.
  EXPECT_EQ(QDir(m_dir.path()).entryList({"*.gif*"}, QDir::Files | QDir::Hidden).size(), 2);
}
