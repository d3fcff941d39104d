/*
 * Drives the packager dialog through its controls and checks what a user would notice: enabled
 * controls, the size label, the messages shown and the package left on disk. A test opens the
 * dialog, fills it in, queues the answers for the message, file or font dialogs to come, clicks,
 * and then compares the dialog's state or the trailer and bytes of the output. The two
 * table-driven tests open a new dialog for each row, so rows share only the program folder. The
 * last test leaves the fixture aside and runs the program itself as a process.
 */
#include "libs/platform/system.h"
#include "libs/platform/win_types.h"
#include "parcelon/authoring_window.h"
#include "parcelon/parcelon_templates.h"
#include "tests/parcelon/ui/dialog_fixture.h"
#include "tests/support/help_recorder.h"
#include "tests/support/scripted_modal.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>
#include <functional>

using namespace parcelon;
using parceltest::DialogTest;
using parceltest::ReadBytes;

static testsupport::TestHookRegistrar reg(&InstallParcelonStrings);

namespace {

TEST_F(DialogTest, StartsFromItsDefaults) {
  Open();
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Parcelon"));
  EXPECT_TRUE(dlg->IsItemChecked(IDC_LOOP_COUNT_RADIO));
  EXPECT_FALSE(dlg->IsItemChecked(IDC_LOOP_FOREVER));
  EXPECT_EQ(dlg->GetItemText(IDC_LOOP_COUNT), QStringLiteral("0"));
  EXPECT_TRUE(dlg->IsItemEnabled(IDC_LOOP_COUNT));
  EXPECT_FALSE(dlg->IsItemChecked(IDC_URL_CHECK));
  EXPECT_FALSE(dlg->IsItemEnabled(IDC_URL));
  EXPECT_TRUE(dlg->IsItemChecked(IDC_DEFAULT_SIZE));
  // No style is selected at the start, so the message, font and size controls are disabled, even
  // the default size button that is already checked.
  for (int id : {IDC_MESSAGE, IDC_FONT, IDC_DEFAULT_SIZE, IDC_MANUAL_SIZE, IDC_WIDTH, IDC_HEIGHT})
    EXPECT_FALSE(dlg->IsItemEnabled(id)) << id;
  auto* first = dlg->Item<QComboBox>(IDC_FIRST_POSITION);
  ASSERT_EQ(first->count(), 10);
  EXPECT_EQ(first->itemText(0), QStringLiteral("Случайно"));
  EXPECT_EQ(first->itemText(9), QStringLiteral("Снизу справа"));
  // This 9 is a stored value and not row 9 of the list: the player describes a firstPosition of 9
  // as random.
  EXPECT_EQ(dlg->FirstPosition(), 9u);
  // The two edits are compared with each other, so the test does not fix the starting number
  // itself.
  EXPECT_EQ(dlg->GetItemText(IDC_WIDTH), dlg->GetItemText(IDC_HEIGHT));
  EXPECT_STREQ(dlg->MessageFont().lfFaceName, "Arial");
  EXPECT_EQ(dlg->MessageFont().lfWeight, 190);
  EXPECT_EQ(dlg->PointSize(), 14);
  // The current folder is reported with symbolic links resolved, so the expected path has to be
  // made canonical before the two can match.
  EXPECT_EQ(QDir::currentPath() + "/", QDir(pf.Path("msgfiles")).canonicalPath() + "/");
}

// The clicks build on one another in a single dialog, so their order matters: a later check relies
// on the state the earlier clicks left behind.
TEST_F(DialogTest, EnablingRulesFollowTheControls) {
  Open();
  Click(IDC_LOOP_FOREVER);
  EXPECT_FALSE(dlg->IsItemEnabled(IDC_LOOP_COUNT));
  Click(IDC_URL_CHECK);
  EXPECT_TRUE(dlg->IsItemEnabled(IDC_URL));
  Click(IDC_CENTRE);
  EXPECT_FALSE(dlg->IsItemEnabled(IDC_FIRST_POSITION) || dlg->IsItemEnabled(IDC_LAST_POSITION));
  ChooseStyle("box.gif");
  EXPECT_TRUE(dlg->IsItemEnabled(IDC_MESSAGE) && dlg->IsItemEnabled(IDC_FONT) && dlg->IsItemEnabled(IDC_MANUAL_SIZE));
  // A style alone does not open the size edits; the default size is still checked until the manual
  // button is clicked.
  EXPECT_FALSE(dlg->IsItemEnabled(IDC_WIDTH));
  Click(IDC_MANUAL_SIZE);
  EXPECT_TRUE(dlg->IsItemEnabled(IDC_WIDTH) && dlg->IsItemEnabled(IDC_HEIGHT) && dlg->IsItemEnabled(IDC_X_LABEL));
  EXPECT_TRUE(dlg->IsItemChecked(IDC_LOOP_FOREVER));  // the two radio pairs do not interfere
  // Row 0 is the "(None)" entry. Going back to it disables the width again although the manual
  // size was chosen before.
  Styles()->setCurrentRow(0);
  EXPECT_FALSE(dlg->IsItemEnabled(IDC_MESSAGE) || dlg->IsItemEnabled(IDC_WIDTH));
  EXPECT_EQ(dlg->StyleIndex(), 0);
}

TEST_F(DialogTest, SizeLabelCountsWhatIsTyped) {
  // Linux player 300 + logo 46 + trailer 180 = 526; a GIF of 473 makes 999. The Windows
  // player, chosen at first, is 100 bytes more.
  pf.Put("g.gif", QByteArray(473, 'g'));
  Open();
  Set(IDC_GIF_EDIT, pf.Path("g.gif"));
  EXPECT_TRUE(dlg->IsItemChecked(IDC_TARGET_WINDOWS));
  EXPECT_EQ(dlg->GetItemText(IDC_SIZE_LABEL), QStringLiteral("1,099 Bytes"));
  Click(IDC_TARGET_LINUX);
  EXPECT_EQ(dlg->GetItemText(IDC_SIZE_LABEL), QStringLiteral("999 Bytes"));
  // One more character takes the total from 999 to 1,000, which also shows where the thousands
  // separator first appears.
  Set(IDC_URL, "x");  // counted although the URL box is unchecked
  EXPECT_EQ(dlg->GetItemText(IDC_SIZE_LABEL), QStringLiteral("1,000 Bytes"));
  ChooseStyle("box.gif");
  dlg->Item<QPlainTextEdit>(IDC_MESSAGE)->setPlainText("ab");
  const qint64 style = QFileInfo(pf.Path("msgfiles/box.gif")).size();
  // The 1002 is the 1,000 reached above plus the two characters of the message; the size of the
  // style file comes on top.
  QString expected = QString::number(1002 + style);
  // Puts the comma before the last three digits, which is right for totals from 1,000 to 999,999.
  expected.insert(expected.size() - 3, ',');
  EXPECT_EQ(dlg->GetItemText(IDC_SIZE_LABEL), expected + " Bytes");
}

// One way to spoil a form that is otherwise ready to build, with the reaction expected. The
// message may be just a part of the text shown, as the rows with Russian text use it; the caption
// is compared whole, and focus is the id of the edit to correct.
struct Refusal {
  const char* name;
  std::function<void(DialogTest&)> arrange;
  const char* message;
  const char* caption;
  int focus;
};

// FillBasics makes the form valid before arrange runs, so the refusal can be put down to what the
// row changed.
TEST_F(DialogTest, ValidationRefusesInOrder) {
  const Refusal cases[] = {
      {"GIF missing", [](DialogTest& t) { t.Set(IDC_GIF_EDIT, t.pf.Path("none.gif")); }, "The GIF file does not exist.",
       "File does not exist.", IDC_GIF_EDIT},
      {"GIF of another type", [](DialogTest& t) { t.Set(IDC_GIF_EDIT, t.pf.Put("a.png", "x")); },
       "This is an invalid GIF type.", "Error accessing the file.", IDC_GIF_EDIT},
      // The animation is read as the player will read it before anything is built.
      {"text named .gif", [](DialogTest& t) { t.Set(IDC_GIF_EDIT, t.pf.Put("t.gif", "plain text")); },
       "нельзя упаковать:\nэто не файл GIF", "Error accessing the file.", IDC_GIF_EDIT},
      {"empty .gif", [](DialogTest& t) { t.Set(IDC_GIF_EDIT, t.pf.Put("e.gif", "")); }, "нельзя упаковать:\nфайл пуст",
       "Error accessing the file.", IDC_GIF_EDIT},
      {"cut inside the header", [](DialogTest& t) { t.Set(IDC_GIF_EDIT, t.pf.Put("c.gif", "GIF89a\x04")); },
       "обрывается в заголовке GIF", "Error accessing the file.", IDC_GIF_EDIT},
      {"header without frames",
       [](DialogTest& t) {
         // The length 14 is given because the data holds zero bytes; without it the array would
         // end after "GIF89a" and the 0x04, which is the cut header of the row above. Here the
         // header is complete (a 4 × 4 screen, no colour table) and the closing byte 0x3B follows
         // at once, so there is no frame.
         t.Set(IDC_GIF_EDIT, t.pf.Put("h.gif", QByteArray("GIF89a\x04\x00\x04\x00\x00\x00\x00\x3b", 14)));
       },
       "нет ни одного кадра", "Error accessing the file.", IDC_GIF_EDIT},
      {"screen beyond what the player shows",
       [](DialogTest& t) {
         // Bytes 6 to 9 of a GIF hold the screen's width and height, two bytes each with the low
         // one first. Setting them to 0xFF gives 65535 × 65535, while the frames stay those of a
         // good picture.
         QByteArray big = parcelon::MakeLogoGif();
         big[6] = big[7] = big[8] = big[9] = char(0xff);
         t.Set(IDC_GIF_EDIT, t.pf.Put("big.gif", big));
       },
       "логический экран 65535 × 65535", "Error accessing the file.", IDC_GIF_EDIT},
      {"sound missing", [](DialogTest& t) { t.Set(IDC_SOUND_EDIT, t.pf.Path("no.wav")); },
       "The sound file does not exist.", "File does not exist.", IDC_SOUND_EDIT},
      {"sound of another type", [](DialogTest& t) { t.Set(IDC_SOUND_EDIT, t.pf.Put("a.mp3", "x")); },
       "This is an invalid file type.", "Error accessing the file.", IDC_SOUND_EDIT},
      {"no output", [](DialogTest& t) { t.Set(IDC_OUTPUT_EDIT, ""); }, "Please input the executable file name.",
       "File does not exist.", IDC_OUTPUT_EDIT},
      {".com output", [](DialogTest& t) { t.Set(IDC_OUTPUT_EDIT, t.pf.Path("out.com")); },
       "This is an invalid executable file type.", "Error accessing the file.", IDC_OUTPUT_EDIT},
      {"loop 65536", [](DialogTest& t) { t.Set(IDC_LOOP_COUNT, "65536"); },
       "Please input an integer between 0 and 65535 !", "Parcelon", IDC_LOOP_COUNT},
      {"width 49",
       [](DialogTest& t) {
         // The width can be edited only with a style selected and the manual size chosen, so both
         // steps come before the value. 49 is one below the lowest size accepted.
         t.ChooseStyle("box.gif");
         t.Click(IDC_MANUAL_SIZE);
         t.Set(IDC_WIDTH, "49");
       },
       "Please input an integer between 50 and 1000 !", "Parcelon", IDC_WIDTH},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    FillBasics();
    c.arrange(*this);
    // The beep counter runs on across rows, so its value before the click is what the later
    // comparison needs.
    const int beeps = platform::BeepCount();
    testsupport::ScriptedModal modal;
    modal.ExpectMessage(win::IDOK, QString::fromUtf8(c.message));
    Click(win::IDOK);
    // Exactly one message means that checking stopped at the first problem. The ASSERT also guards
    // the access to element 0 below.
    ASSERT_EQ(modal.Messages().size(), 1u);
    EXPECT_EQ(modal.Messages()[0].caption, QString::fromUtf8(c.caption));
    EXPECT_GT(platform::BeepCount(), beeps);
    EXPECT_TRUE(FocusedAndSelected(c.focus));
    EXPECT_TRUE(dlg->isVisible());
    // No row gets as far as building, so the output must be absent after every one of them.
    EXPECT_FALSE(QFileInfo::exists(pf.Path("out.exe")));
  }
}

// One set of choices that must build. The check gets the trailer read back from the output and the
// file's whole contents; it may be null where a finished build is all the row has to show.
struct Build {
  const char* name;
  std::function<void(DialogTest&)> arrange;
  std::function<void(DialogTest&, const PackageTrailer&, const QByteArray&)> check;
};

TEST_F(DialogTest, BuildsWithTheOptionsChosen) {
  // The first row types "abc" as the width. With the default size checked that text is neither
  // read nor refused, and both sizes are written as 0.
  const Build cases[] = {
      {"default size writes 0 x 0 without checking",
       [](DialogTest& t) {
         t.ChooseStyle("NOTE.EMF");
         t.Set(IDC_WIDTH, "abc");
       },
       [](DialogTest&, const PackageTrailer& tr, const QByteArray&) {
         EXPECT_EQ(tr.defaultSize, 1u);
         EXPECT_EQ(tr.width + tr.height, 0u);
         EXPECT_EQ(tr.styleKind, kKindEmf);
       }},
      {"URL typed, box unchecked", [](DialogTest& t) { t.Set(IDC_URL, "http://example.org/"); },
       [](DialogTest& t, const PackageTrailer& tr, const QByteArray& out) {
         EXPECT_EQ(tr.urlEnabled, 0u);
         EXPECT_EQ(tr.urlLength, 19u);
         EXPECT_FALSE(out.contains("example.org"));
         EXPECT_EQ(out.size(), t.pf.windowsPlayer.size() + ReadBytes(t.gif).size() + t.pf.logo.size() + 180);
       }},
      {".WAV sound", [](DialogTest& t) { t.Set(IDC_SOUND_EDIT, t.pf.Put("s.WAV", "RIFFdata")); },
       [](DialogTest&, const PackageTrailer& tr, const QByteArray&) {
         EXPECT_EQ(tr.soundKind, kKindWave);
         // "RIFFdata" is 8 bytes long. The sound is accepted by its extension in either case, and
         // its contents are not looked into at this point.
         EXPECT_EQ(tr.soundSize, 8u);
       }},
      {".EXE output", [](DialogTest& t) { t.Set(IDC_OUTPUT_EDIT, t.pf.Path("out.EXE")); }, nullptr},
      {"centre wins over the lists",
       [](DialogTest& t) {
         auto* first = t.dlg->Item<QComboBox>(IDC_LAST_POSITION);
         first->setCurrentIndex(3);
         // The selection was changed from code and not by a user, so the dialog is told of it by
         // hand.
         t.dlg->Notify(IDC_LAST_POSITION, win::CBN_SELCHANGE);
         t.Click(IDC_CENTRE);
         t.Click(IDC_LOOP_FOREVER);
       },
       [](DialogTest& t, const PackageTrailer& tr, const QByteArray&) {
         // Row 3 of this list reads back as 2. The dialog keeps that choice while centring is on,
         // but the trailer gets 0 for both positions.
         EXPECT_EQ(t.dlg->LastPosition(), 2u);
         EXPECT_EQ(tr.firstPosition + tr.lastPosition, 0u);
         EXPECT_EQ(tr.infiniteLoop, 1u);
         EXPECT_EQ(tr.loopCount, 0u);
         EXPECT_EQ(tr.logoFlag, 1u);
         EXPECT_EQ(tr.constants[2], 220u);
       }},
  };
  for (const Build& c : cases) {
    SCOPED_TRACE(c.name);
    // A package left by the row before would bring up the overwrite question, for which no answer
    // is queued. Both spellings are removed because the file system may tell them apart.
    QFile::remove(pf.Path("out.exe"));
    QFile::remove(pf.Path("out.EXE"));
    Open();
    FillBasics();
    c.arrange(*this);
    Click(win::IDOK);
    EXPECT_EQ(dlg->result(), win::IDOK);
    ASSERT_TRUE(QFileInfo::exists(dlg->OutputPath()));
    QByteArray out = ReadBytes(dlg->OutputPath());
    // The output path is asked of the dialog, since one row changes it to out.EXE.
    if (c.check) c.check(*this, TrailerOf(dlg->OutputPath()), out);
  }
}

TEST_F(DialogTest, ExistingOutputIsAskedAbout) {
  QByteArray before("mine");
  pf.Put("out.exe", before);
  Open();
  FillBasics();
  {
    // The inner block ends the first script before the second one starts, so each click has its
    // own answer. After "No" the old bytes must be untouched and the dialog still open for another
    // try.
    testsupport::ScriptedModal modal;
    modal.ExpectMessage(win::IDNO, QStringLiteral("already exists. Do you want to overwrite it?"));
    Click(win::IDOK);
    EXPECT_TRUE(modal.Messages()[0].text.contains(pf.Path("out.exe")));
  }
  EXPECT_EQ(ReadBytes(pf.Path("out.exe")), before);
  EXPECT_TRUE(dlg->isVisible());
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDYES, QStringLiteral("already exists"));
  Click(win::IDOK);
  EXPECT_EQ(dlg->result(), win::IDOK);
  EXPECT_TRUE(ReadBytes(pf.Path("out.exe")).startsWith(pf.windowsPlayer));  // the default kind
}

TEST_F(DialogTest, FailedBuildLeavesNoNewFile) {
  // The logo is part of a normal package, so its absence passes the checks on the fields and only
  // makes the build itself fail. The failure must leave neither a partial output nor a closed
  // dialog.
  QFile::remove(pf.Path("logo.gif"));
  Open();
  FillBasics();
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK, QStringLiteral("Error writing the executable file."));
  Click(win::IDOK);
  EXPECT_FALSE(QFileInfo::exists(pf.Path("out.exe")));
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_EQ(modal.Messages()[0].caption, QStringLiteral("Error"));
}

TEST_F(DialogTest, DecliningToCutOldDataFocusesTheOutput) {
  PackageTrailer old;
  SetTrailerMarker(old);
  // Gives the player file 180 bytes at its end that carry the trailer marker, so it looks as if it
  // already had package data. It is exe-win.qxe because the Windows player is the one chosen at
  // first. The question comes before the error, and the two answers are queued in that order.
  pf.Put("exe-win.qxe", pf.windowsPlayer + QByteArray(reinterpret_cast<const char*>(&old), 180));
  Open();
  FillBasics();
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDNO, QStringLiteral("Do you want to overwrite this information?"));
  modal.ExpectMessage(win::IDOK, QStringLiteral("Error writing the executable file."));
  Click(win::IDOK);
  EXPECT_TRUE(FocusedAndSelected(IDC_OUTPUT_EDIT));
  EXPECT_FALSE(QFileInfo::exists(pf.Path("out.exe")));
}

// Stands in for the authoring program: it is always found, and the Enable calls are kept in order
// so that a test can compare the whole sequence.
struct FakeAuthoring : AuthoringWindow {
  std::vector<bool> enables;
  bool Find() override { return true; }
  void Enable(bool e) override { enables.push_back(e); }
};

// Opened with a GIF from the desktop (no authoring program): the dialog starts with it, and
// the user may still choose another.
TEST_F(DialogTest, AGivenGifStartsTheStandaloneDialog) {
  Open(false, gif);
  EXPECT_EQ(Edit(IDC_GIF_EDIT)->text(), gif);
  EXPECT_FALSE(Edit(IDC_GIF_EDIT)->isReadOnly());
  EXPECT_TRUE(dlg->IsItemEnabled(IDC_GIF_BROWSE));
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Parcelon"));
}

TEST_F(DialogTest, ExportModeFixesTheGif) {
  FakeAuthoring authoring;
  SetAuthoringWindow(&authoring);
  Open(true, gif);
  EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Export Parcelon"));
  EXPECT_TRUE(Edit(IDC_GIF_EDIT)->isReadOnly());
  EXPECT_EQ(Edit(IDC_GIF_EDIT)->text(), gif);
  EXPECT_FALSE(dlg->IsItemEnabled(IDC_GIF_BROWSE));
  // The output name is worked out from the GIF: anim.gif becomes anim.exe in the same folder.
  EXPECT_EQ(Edit(IDC_OUTPUT_EDIT)->text(), pf.Path("anim.exe"));
  QFile::remove(pf.Path("logo.gif"));  // not needed when exporting
  Click(win::IDOK);                    // no GIF check, no logo
  ASSERT_EQ(dlg->result(), win::IDOK);
  PackageTrailer t = TrailerOf(pf.Path("anim.exe"));
  EXPECT_EQ(t.logoFlag, 0u);
  EXPECT_EQ(t.logoPresent, 0u);
  Open(true, gif);
  Click(win::IDCANCEL);
  // Two dialogs have run, one that built and one that was cancelled. Together they must give a
  // single Enable(true) and no Enable(false).
  EXPECT_EQ(authoring.enables, std::vector<bool>({true}));
  // The fake is a local object, so the pointer to it is cleared before it goes out of scope.
  SetAuthoringWindow(nullptr);
}

TEST_F(DialogTest, FileDialogsFillTheirEdits) {
  Open();
  testsupport::ScriptedModal modal;
  modal.ExpectFile(gif);
  Click(IDC_GIF_BROWSE);
  EXPECT_EQ(modal.LastFileRequest().title, QStringLiteral("Select animation file"));
  EXPECT_EQ(modal.LastFileRequest().defaultExtension, QStringLiteral("gif"));
  EXPECT_EQ(Edit(IDC_GIF_EDIT)->text(), gif);
  // x.mid is never created. Browsing just fills the edit, and whether the file exists is checked
  // when the user clicks OK.
  modal.ExpectFile(pf.Path("x.mid"));
  Click(IDC_SOUND_BROWSE);
  EXPECT_EQ(modal.LastFileRequest().filter, QStringLiteral("Sound files (*.mid;*.wav)|*.mid;*.wav|"));
  EXPECT_EQ(Edit(IDC_SOUND_EDIT)->text(), pf.Path("x.mid"));
  modal.ExpectFile(QString());  // cancelled: the edit keeps its text
  Click(IDC_OUTPUT_BROWSE);
  EXPECT_TRUE(modal.LastFileRequest().save);
  EXPECT_EQ(modal.LastFileRequest().initialPath, QStringLiteral("exe.exe"));
  EXPECT_EQ(Edit(IDC_OUTPUT_EDIT)->text(), QString());
}

TEST_F(DialogTest, HelpOpensTheProgramFoldersPageOrSaysThereIsNone) {
  Open();
  {
    testsupport::ScriptedModal modal;
    modal.ExpectMessage(win::IDOK, QStringLiteral("Parcelon.html was not found"));
    Click(IDC_HELP);
    EXPECT_TRUE(modal.AllUsed());
  }
  // The page that ships with the help is copied in, so the anchor looked up at the end is checked
  // against the real text.
  QFile page(QStringLiteral(QUILLET_HELP_DIR "/Parcelon.html"));
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QString installed = pf.Put("Parcelon.html", page.readAll());
  testsupport::HelpRecorder help;
  Click(IDC_HELP);
  // A key press reaches the dialog only as the active window, hence the wait before F1 is sent.
  dlg->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
  QTest::keyClick(dlg.get(), Qt::Key_F1);
  // One address comes from the button and one from F1; both must lead to the same page and the
  // same place in it.
  ASSERT_EQ(help.Opened().size(), 2u);
  for (const QUrl& url : help.Opened()) {
    EXPECT_EQ(url.toLocalFile(), QFileInfo(installed).absoluteFilePath());
    EXPECT_EQ(url.fragment(), QStringLiteral("context-%1").arg(HID_PACKAGER));
  }
  EXPECT_TRUE(testsupport::PageHasAnchor(installed, help.Opened()[0].fragment()));
}

TEST_F(DialogTest, FontChoiceIsTakenOverWhenConfirmed) {
  Open();
  // The font button is disabled until a style is selected.
  ChooseStyle("box.gif");
  testsupport::ScriptedModal modal;
  dialogs::FontChoice chosen;
  chosen.faceName = "DejaVu Sans";
  chosen.height = -16;
  chosen.weight = 700;
  chosen.color = 0x0000FF;
  modal.ExpectFont(chosen);
  Click(IDC_FONT);
  EXPECT_STREQ(dlg->MessageFont().lfFaceName, "DejaVu Sans");
  // At 96 dots per inch a height of 16 pixels is 16 * 72 / 96 = 12 points; the minus sign marks a
  // character height.
  EXPECT_EQ(dlg->PointSize(), 12);
  EXPECT_EQ(dlg->TextColor(), 0x0000FFu);
  EXPECT_TRUE(modal.LastFontRequest().effects);  // the colour list is offered
  EXPECT_EQ(modal.LastFontRequest().color, 0u);  // starting from the current colour
  modal.ExpectFont(std::nullopt);                // cancelled: everything stays
  Click(IDC_FONT);
  EXPECT_EQ(dlg->PointSize(), 12);
  EXPECT_EQ(dlg->MessageFont().lfWeight, 700);
  // The dialog is asked for 8..50 points; a size outside comes back within them.
  chosen.height = -200;
  modal.ExpectFont(chosen);
  Click(IDC_FONT);
  EXPECT_EQ(modal.LastFontRequest().minPointSize, 8);
  EXPECT_EQ(modal.LastFontRequest().maxPointSize, 50);
  // 200 pixels would be 150 points, so the size is brought down to the upper limit of 50.
  EXPECT_EQ(dlg->PointSize(), 50);
  FillBasics();
  Click(win::IDOK);
  EXPECT_EQ(TrailerOf(pf.Path("out.exe")).textColor, 0x0000FFu);  // the trailer follows the chosen colour
}

}  // namespace

namespace {

// --help is a terminal's question: the usage on standard output, exit 0, no window and no
// display needed.
TEST(ParcelonProgram, HelpPrintsTheUsage) {
  for (const char* flag : {"--help", "-h"}) {
    QProcess parcelon;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Both variables are taken out so that neither an X display nor a platform plugin set for the
    // test run can help the program to start.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    parcelon.setProcessEnvironment(env);
    parcelon.start(QStringLiteral(PARCELON_BIN_DIR "/parcelon"), {QString::fromLatin1(flag)});
    ASSERT_TRUE(parcelon.waitForFinished(30000));
    EXPECT_EQ(parcelon.exitCode(), 0) << flag;
    EXPECT_TRUE(
        QString::fromUtf8(parcelon.readAllStandardOutput()).startsWith(QStringLiteral("Использование: parcelon")));
    EXPECT_TRUE(parcelon.readAllStandardError().isEmpty());
  }
}

}  // namespace
