/*
 * Follows message box styles from the style folders through the list, the import and the drawing
 * to the finished package. The dialog tests use the fixture's program folder and its separate user
 * folder, and show which of the two a file is read from or written to. The drawing tests paint
 * into images in memory and probe single pixels at positions worked out from the layout. The
 * longest test uses the players that were really built: it writes packages, runs them and reads
 * their own description back, so its steps depend on one another and on one output file that is
 * written several times.
 */
#include "libs/files/atomic_file.h"
#include "libs/platform/win_types.h"
#include "parcelon/dib.h"
#include "parcelon/gif_decoder.h"
#include "parcelon/package_writer.h"
#include "parcelon/packager_options.h"
#include "parcelon/picture/metafile.h"
#include "parcelon/style_files.h"
#include "parcelon/ui/ready_dlg.h"
#include "parcelon/ui/style_drawing.h"
#include "tests/parcelon/ui/dialog_fixture.h"
#include "tests/support/scripted_modal.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

using namespace parcelon;
using parceltest::DialogTest;
using parceltest::ReadBytes;

static testsupport::TestHookRegistrar reg(&InstallParcelonStrings);

namespace {

// The names come back in row order, so callers can tell what is first or last in the list.
QStringList Entries(QListWidget* list) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  return names;
}

// 4 × 4: the left half index 0, the right half index 1 (red).
QByteArray HalfRedGif(int transparentIndex) {
  QByteArray px;
  for (int i = 0; i < 16; ++i) px += char(i % 4 < 2 ? 0 : 1);
  // The palette is 00 80 00 (green) and FF 00 00 (red). Its length of 6 is given because it starts
  // with a zero byte and would otherwise be taken as empty. A transparentIndex of -1 leaves both
  // colours opaque.
  return EncodeGif(4, 4, px, QByteArray("\x00\x80\x00\xff\x00\x00", 6), transparentIndex);
}

QImage Render(const std::function<void(QPainter&)>& draw, QSize size, QColor fill = Qt::white) {
  QImage image(size, QImage::Format_ARGB32);
  // The starting fill matters to callers that look for another colour: a pixel the drawing code
  // did not touch stays white and shows up.
  image.fill(fill);
  QPainter p(&image);
  draw(p);
  return image;
}

TEST_F(DialogTest, StyleListShowsOnlyStyles) {
  Open();
  QStringList names = Entries(Styles());
  ASSERT_FALSE(names.isEmpty());
  EXPECT_EQ(names.takeFirst(), QStringLiteral("(None)"));
  // Only the place of "(None)" is fixed here, so the rest is sorted first. Capitals sort before
  // small letters, which puts NOTE.EMF ahead of box.gif.
  names.sort();
  EXPECT_EQ(names, QStringList({"NOTE.EMF", "box.gif"}));
  EXPECT_EQ(Styles()->currentRow(), 0);
}

TEST_F(DialogTest, ImportRefusesAGifThatIsNotOne) {
  QTemporaryDir elsewhere;
  const QString fake = elsewhere.path() + "/fake.gif";
  parceltest::WriteBytes(fake, "plain text, not a picture");
  Open();
  testsupport::ScriptedModal modal;
  modal.ExpectFile(fake);
  // The file has the right extension, so it is the contents that must lead to this refusal.
  modal.ExpectMessage(win::IDOK, QStringLiteral("Invalid message file : ") + fake + " !");
  Click(IDC_IMPORT);
  EXPECT_EQ(modal.LastFileRequest().title, QStringLiteral("Import message box style"));
  EXPECT_FALSE(QFileInfo::exists(pf.Path("msgfiles/fake.gif")));
  // "(None)" and the two styles of the program folder make 3, so the refused file has added no
  // entry.
  EXPECT_EQ(Styles()->count(), 3);
}

TEST_F(DialogTest, ImportOverAnExistingNameAsksAndKeepsOneEntry) {
  QTemporaryDir elsewhere;
  const QString source = elsewhere.path() + "/box.gif";
  const QByteArray newer = HalfRedGif(-1);
  parceltest::WriteBytes(source, newer);
  const QByteArray shipped = ReadBytes(pf.Path("msgfiles/box.gif"));
  Open();
  // The same import is tried twice, first declined and then confirmed, with a fresh script each
  // time. The checks after the loop look at the result of both together: the replaced name is
  // listed once, at the end, and is selected.
  for (int answer : {win::IDNO, win::IDYES}) {
    testsupport::ScriptedModal modal;
    modal.ExpectFile(source);
    modal.ExpectMessage(answer, QStringLiteral("The file box.gif already exists."));
    Click(IDC_IMPORT);
  }
  const QStringList names = Entries(Styles());
  EXPECT_EQ(names.count("box.gif"), 1);
  EXPECT_EQ(names.last(), QStringLiteral("box.gif"));
  EXPECT_EQ(Styles()->currentRow(), Styles()->count() - 1);
  EXPECT_EQ(dlg->StyleName(), QStringLiteral("box.gif"));
  EXPECT_TRUE(dlg->IsItemEnabled(IDC_MESSAGE));
  // The user's copy takes the name; the program's own file stays as it shipped.
  EXPECT_EQ(ReadBytes(UserStyle("box.gif")), newer);
  EXPECT_EQ(ReadBytes(pf.Path("msgfiles/box.gif")), shipped);
}

TEST_F(DialogTest, ImportedMetafileIsAppendedAndSelected) {
  QTemporaryDir elsewhere;
  const QString source = elsewhere.path() + "/Cloud.emf";
  parceltest::WriteBytes(source, MakeCloudStyleEmf());
  Open();
  testsupport::ScriptedModal modal;
  modal.ExpectFile(source);
  Click(IDC_IMPORT);
  EXPECT_EQ(Entries(Styles()).last(), QStringLiteral("Cloud.emf"));
  // Rows 0 to 2 are "(None)" and the program's two styles, so the new one lands in row 3. No
  // question is queued because the name is new.
  EXPECT_EQ(dlg->StyleIndex(), 3);
  EXPECT_EQ(ReadBytes(UserStyle("Cloud.emf")), ReadBytes(source));
  EXPECT_FALSE(QFileInfo::exists(pf.Path("msgfiles/Cloud.emf"))) << "the program's folder is not written";
}

// Imported styles live in the user's folder: the next run lists them after the program's,
// a user's copy of a program's name is listed once and is the one drawn and packed, and a
// program folder the user cannot write (an installed copy) is never needed.
TEST_F(DialogTest, UserStylesAreListedBesideTheProgramsAndPacked) {
  const QByteArray mine = HalfRedGif(0);
  // The test writes into the user's folder directly, so the folder has to exist before that and
  // the files have to be there before Open reads the list.
  ASSERT_TRUE(QDir().mkpath(UserStyle("")));
  parceltest::WriteBytes(UserStyle("mine.gif"), mine);
  // Same bytes as mine.gif but under a name the program folder also has, so one comparison further
  // down serves both names.
  parceltest::WriteBytes(UserStyle("box.gif"), mine);
  parceltest::WriteBytes(UserStyle("notes.txt"), "not a style");
  Open();
  QStringList names = Entries(Styles());
  // Four entries: "(None)", NOTE.EMF, one box.gif for the two files of that name, and mine.gif.
  ASSERT_EQ(names.size(), 4) << names.join(',').toStdString();
  EXPECT_EQ(names.last(), QStringLiteral("mine.gif"));
  names.sort();
  EXPECT_EQ(names, QStringList({"(None)", "NOTE.EMF", "box.gif", "mine.gif"}));

  for (const char* name : {"mine.gif", "box.gif"}) {
    SCOPED_TRACE(name);
    // Without this the second pass would meet the first pass's package and be asked about
    // overwriting it.
    QFile::remove(pf.Path("out.exe"));
    Open();
    FillBasics();
    ChooseStyle(name);
    Click(win::IDOK);
    ASSERT_EQ(dlg->result(), win::IDOK);
    const PackageTrailer t = TrailerOf(pf.Path("out.exe"));
    EXPECT_EQ(t.styleSize, uint32_t(mine.size()));
    // For box.gif this shows which copy was packed: the program's own file has other contents.
    EXPECT_TRUE(ReadBytes(pf.Path("out.exe")).contains(mine));
  }
}

TEST(UserStyleFolder, FollowsXdgDataHome) {
  const QString home = QDir::homePath();
  const struct {
    const char* value;  // nullptr: unset
    QString folder;
  } cases[] = {
      {"/srv/data", "/srv/data/parcelon/msgfiles/"},
      {nullptr, home + "/.local/share/parcelon/msgfiles/"},
      {"", home + "/.local/share/parcelon/msgfiles/"},
      {"relative/data", home + "/.local/share/parcelon/msgfiles/"},  // only absolute paths count
  };
  for (const auto& c : cases) {
    // An unset variable and an empty one are different states of the environment, so they are
    // separate rows, though both must lead to the folder under the home folder.
    if (c.value) qputenv("XDG_DATA_HOME", c.value);
    else qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(UserStyleFolder(), c.folder) << (c.value ? c.value : "(unset)");
  }
  // The environment belongs to the whole process, so the last row's value must not stay behind for
  // later tests.
  qunsetenv("XDG_DATA_HOME");
}

TEST(StyleDrawing, TransparentIndexShowsTheButtonFace) {
  QPalette colors = QApplication::palette();
  const QColor face = colors.color(QPalette::Button);
  QTemporaryDir dir;
  for (int transparent : {0, -1}) {
    // Adding 1 gives the names t1.gif and t0.gif and keeps the minus sign out of the path.
    const QString path = dir.path() + QStringLiteral("/t%1.gif").arg(transparent + 1);
    parceltest::WriteBytes(path, HalfRedGif(transparent));
    StylePreviewState state{true, path, {1000, 1000}};
    QImage image = Render([&](QPainter& p) { DrawStylePreview(p, QRect(0, 0, 104, 84), state, colors); }, {104, 84});
    // Area 100 × 80 inside the border; the fitted square is 80 × 80 at x = 10.
    EXPECT_EQ(image.pixel(20, 40), transparent == 0 ? face.rgb() : qRgb(0, 128, 0)) << transparent;
    EXPECT_EQ(image.pixel(80, 40), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(5, 40), face.rgb());                          // beside the fitted square
    EXPECT_EQ(image.pixel(0, 0), colors.color(QPalette::Light).rgb());  // raised border
    EXPECT_EQ(image.pixel(103, 83), colors.color(QPalette::Shadow).rgb());
  }
}

TEST(StyleDrawing, MetafilesAreReallyDrawn) {
  const QByteArray emf = MakeScrollStyleEmf();
  QImage image(200, 140, QImage::Format_ARGB32);
  image.fill(Qt::white);
  {
    // The block ends this painter before pixels are read and before another one is opened on the
    // same image, as an image takes one active painter at a time.
    QPainter p(&image);
    ASSERT_TRUE(DrawEnhancedMetafile(p, QRect(0, 0, 200, 140), emf));
  }
  const QColor middle = image.pixelColor(100, 60);  // inside the parchment
  // The margin of 8 allows for small differences in how the colour is rendered.
  EXPECT_NEAR(middle.red(), 240, 8);
  EXPECT_NEAR(middle.green(), 224, 8);
  EXPECT_NEAR(middle.blue(), 180, 8);
  const QColor roller = image.pixelColor(21, 70);
  EXPECT_NEAR(roller.red(), 214, 8);
  EXPECT_NEAR(roller.blue(), 130, 8);
  QPainter p(&image);
  EXPECT_FALSE(DrawEnhancedMetafile(p, QRect(0, 0, 10, 10), QByteArray("not a metafile at all, just text")));
  EXPECT_FALSE(DrawEnhancedMetafile(p, QRect(0, 0, 10, 10), emf.left(100)));  // header promises more
  QByteArray badSignature = emf;
  // In a metafile header the type and size take 8 bytes and the two rectangles 32, so the
  // signature starts at offset 40. The rest of the file stays good, and the changed signature
  // alone must be enough for a refusal.
  badSignature[40] = 'X';
  EXPECT_FALSE(DrawEnhancedMetafile(p, QRect(0, 0, 10, 10), badSignature));
}

TEST(StyleDrawing, FontDescriptionAndSwatch) {
  QPalette colors = QApplication::palette();
  const QColor face = colors.color(QPalette::Button);
  // Counts the pixels that differ from the button colour. Render starts from white, so a count of
  // 0 also proves that the background was painted over the whole area.
  auto distinct = [&](const QImage& img) {
    int others = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) others += img.pixel(x, y) != face.rgb();
    return others;
  };
  QImage none =
      Render([&](QPainter& p) { DrawFontDescription(p, QRect(0, 0, 150, 16), false, "Arial", 14, colors); }, {150, 16});
  EXPECT_EQ(distinct(none), 0);
  QImage text =
      Render([&](QPainter& p) { DrawFontDescription(p, QRect(0, 0, 150, 16), true, "Arial", 14, colors); }, {150, 16});
  // The limit is loose because the shapes of the letters depend on the fonts installed.
  EXPECT_GT(distinct(text), 20);
  QImage swatch =
      Render([&](QPainter& p) { DrawColourSwatch(p, QRect(0, 0, 20, 12), true, 0x00FF8000, colors); }, {20, 12});
  // 0x00FF8000 reads as blue FF, green 80, red 00. The dark corner at the top left and the light
  // one at the bottom right make the frame look sunken, the reverse of the preview's raised
  // border.
  EXPECT_EQ(swatch.pixel(10, 6), qRgb(0, 0x80, 0xFF));  // 0x00BBGGRR
  EXPECT_EQ(swatch.pixel(0, 0), colors.color(QPalette::Dark).rgb());
  EXPECT_EQ(swatch.pixel(19, 11), colors.color(QPalette::Light).rgb());
  QImage blank =
      Render([&](QPainter& p) { DrawColourSwatch(p, QRect(0, 0, 20, 12), false, 0x00FF8000, colors); }, {20, 12});
  EXPECT_EQ(blank.pixel(10, 6), face.rgb());
}

// The real player reads its own trailer; "Показать" starts the package with no shell.
TEST(ProgramFolder, PackagesOfTheRealPlayerDescribeThemselves) {
  const QString bin = QStringLiteral(PARCELON_BIN_DIR "/");
  // The players come from a separate build step, so a tree without them skips the test and does
  // not fail it.
  if (!QFileInfo::exists(bin + "exe.qxe")) GTEST_SKIP() << "exe.qxe is not built";
  for (const char* name : {"logo.gif", "msgfiles/blue_window.gif", "msgfiles/scroll.emf", "msgfiles/cloud.emf"})
    EXPECT_TRUE(QFileInfo(bin + name).size() > 0) << name;
  EXPECT_TRUE(CheckGifHeader(bin + "logo.gif"));
  DecodedGif style;
  EXPECT_TRUE(DecodeGifFile(bin + "msgfiles/blue_window.gif", style));

  QTemporaryDir dir;
  PackageJob job;
  job.programFolder = bin;
  job.outputPath = dir.path() + "/my package.exe";
  job.gifPath = bin + "logo.gif";
  job.styleIndex = 1;
  job.styleName = "scroll.emf";
  job.urlText = "http://example.org";
  job.messageText = QStringLiteral("Привет").toUtf8();
  PackageTrailer t;
  SetTrailerConstants(t);
  t.urlEnabled = 1;
  // The trailer is filled in by hand here, without the dialog, so its length field has to be kept
  // in step with the job's text.
  t.urlLength = uint32_t(job.urlText.size());
  // The count is of repeats after the first play: 3 is described below as 4 plays, and the 1 used
  // later as 2.
  t.loopCount = 3;
  t.firstPosition = 9;
  t.defaultSize = 1;
  t.font = DefaultMessageFont(96);
  ASSERT_TRUE(WritePackage(job, t));
  ASSERT_TRUE(QFileInfo(job.outputPath).isExecutable());
  QProcess run;
  run.start(job.outputPath, {QStringLiteral("--describe")});
  ASSERT_TRUE(run.waitForFinished(10000));
  const QString out = QString::fromUtf8(run.readAllStandardOutput());
  EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
  EXPECT_TRUE(out.contains(QStringLiteral("GIF      %1 bytes").arg(QFileInfo(job.gifPath).size())))
      << out.toStdString();
  EXPECT_TRUE(
      out.contains("style    " + QString::number(QFileInfo(bin + "msgfiles/scroll.emf").size()) + " bytes (metafile)"));
  EXPECT_TRUE(out.contains("loop     3 more times (4 plays)"));
  EXPECT_TRUE(out.contains("first random"));
  EXPECT_TRUE(out.contains("\"http://example.org\""));
  EXPECT_TRUE(out.contains(QStringLiteral("message  \"Привет\"")));
  EXPECT_TRUE(out.contains("sound    none"));

  // Played for real (on a virtual X display, no message, no address): it shows the
  // animation and ends by itself.
  job.styleIndex = 0;
  job.messageText.clear();
  t.urlEnabled = 0;
  t.loopCount = 1;
  ASSERT_TRUE(WritePackage(job, t));
  QProcess play;
  play.start(QStringLiteral("xvfb-run"), {QStringLiteral("-a"), job.outputPath});
  ASSERT_TRUE(play.waitForFinished(10000));
  // Checked apart from the exit code, since a crash would not end the process normally.
  EXPECT_EQ(play.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(play.exitCode(), 0) << play.readAllStandardError().toStdString();
  // A damaged package says so and ends with code 2.
  QByteArray damaged = ReadBytes(job.outputPath);
  // The trailer is the last 180 bytes of the file, so this changes the byte at offset 114 inside
  // it, 66 bytes before the end.
  damaged[damaged.size() - 180 + 114] = char(0x7F);  // the GIF size now reaches beyond the file
  parceltest::WriteBytes(job.outputPath, damaged);
  run.start(job.outputPath, {QStringLiteral("--describe")});
  ASSERT_TRUE(run.waitForFinished(10000));
  EXPECT_EQ(run.exitCode(), 2);

  // "Показать" starts the (whole again) package, which plays its one pass and ends.
  ASSERT_TRUE(WritePackage(job, t));
  // The package has to be whole again by now, because the dialog starts the very file it is given.
  CReadyDlg ready(job.outputPath);
  ready.Create();
  ready.Item<QAbstractButton>(IDC_SHOW)->click();
  EXPECT_TRUE(ready.Started());
  EXPECT_EQ(ready.result(), IDC_SHOW);

  // A package for Windows is shown here by the Linux player, which plays its appended data.
  if (!QFileInfo::exists(bin + "exe-win.qxe")) GTEST_SKIP() << "exe-win.qxe is not built";
  job.target = PackageTarget::Windows;
  ASSERT_TRUE(WritePackage(job, t));
  // "MZ" opens a Windows executable, so the target chosen in the job really decides which player
  // comes first in the file.
  EXPECT_TRUE(ReadBytes(job.outputPath).startsWith("MZ"));
  play.start(QStringLiteral("xvfb-run"),
             {QStringLiteral("-a"), bin + "exe.qxe", QStringLiteral("--play"), job.outputPath});
  ASSERT_TRUE(play.waitForFinished(15000));
  EXPECT_EQ(play.exitCode(), 0) << play.readAllStandardError().toStdString();
  run.start(bin + "exe.qxe", {QStringLiteral("--play"), job.outputPath, QStringLiteral("--describe")});
  ASSERT_TRUE(run.waitForFinished(10000));
  EXPECT_TRUE(run.readAllStandardOutput().contains("loop     1 more times (2 plays)"));
  // A Windows package is passed to the Linux player as an argument of --play, while a Linux
  // package is itself the program to start.
  const ShowCommand show = ShowCommandFor(job.outputPath, PackageTarget::Windows, bin);
  EXPECT_EQ(show.program, bin + "exe.qxe");
  EXPECT_EQ(show.arguments, QStringList({QStringLiteral("--play"), job.outputPath}));
  EXPECT_EQ(ShowCommandFor(job.outputPath, PackageTarget::Linux, bin).program, job.outputPath);
}

}  // namespace

namespace {

TEST_F(DialogTest, FailedImportCopyKeepsTheListConsistent) {
  QTemporaryDir elsewhere;
  const QString source = elsewhere.path() + "/box.gif";
  parceltest::WriteBytes(source, HalfRedGif(0));
  const QByteArray before = ReadBytes(pf.Path("msgfiles/box.gif"));
  Open();
  ChooseStyle("box.gif");
  files::AtomicFileFaults faults;
  // The write fails at its very first byte, after the user has already agreed to replace the
  // style. That is the moment when the list and the files could come to disagree.
  faults.failWriteAtByte = 0;
  files::SetAtomicFileFaults(&faults);
  testsupport::ScriptedModal modal;
  modal.ExpectFile(source);
  modal.ExpectMessage(win::IDYES, QStringLiteral("already exists"));
  modal.ExpectMessage(win::IDOK, QStringLiteral("Failed to copy file.\nSource File : ") + source);
  Click(IDC_IMPORT);
  // The faults object is local and the setting applies to the whole process, so it is taken back
  // before the test ends.
  files::SetAtomicFileFaults(nullptr);
  EXPECT_EQ(ReadBytes(pf.Path("msgfiles/box.gif")), before);  // the old style file is intact
  EXPECT_FALSE(QFileInfo::exists(UserStyle("box.gif")));
  // The entry is gone from the list, the selection falls back to "(None)", and the message
  // controls are disabled to match it.
  EXPECT_FALSE(Entries(Styles()).contains("box.gif"));
  EXPECT_EQ(dlg->StyleIndex(), 0);
  EXPECT_FALSE(dlg->IsItemEnabled(IDC_MESSAGE));
}

}  // namespace
