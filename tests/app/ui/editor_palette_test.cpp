/*
 * Drives the editor's palette commands (add, delete, replace, sort, gradient, swatch edit, load
 * and save) through the real main window and checks where their effects land. Each test queues the
 * answers to the coming boxes and dialogs in a ScriptedModal, presses a button, then reads the
 * working palette, the raw pixel indices and the transparent indices from the document. Many tests
 * end by saving to a new file and comparing the reopened frames with what the editor showed.
 * Answers must be queued before the press, because the press does not return until the command's
 * dialogs are over. The fixtures differ in their palettes: one has four distinct colours, the
 * other duplicate whites that only the transparent index tells apart.
 */
#include "quillet/image/ui/frame_combo.h"
#include "quillet/palette/palette_file.h"
#include "quillet/palette/palette_formats.h"
#include "quillet/palette/ui/index_swatch.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_palette_fixture.h"
#include "tests/app/ui/editor_window_test.h"
#include "tests/support/files.h"
#include "tests/support/shown.h"

#include <QTemporaryDir>
#include <functional>

using namespace palette_test;
using namespace quillet;

namespace {
// Constructed during static initialisation, so the hook is registered before the first test runs.
// The tests below compare the texts the program shows.
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

const Color kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255},
    kYellow{255, 255, 0};

// Fixture for the palette with four distinct colours. Frames 0 and 1 share the global palette and
// are checked index by index; frame 2 has its own palette and serves as the control that a global
// command must not touch.
class EditorPaletteTest : public EditorWindowTest {
 protected:
  bool WriteFixture(const QString& path) override { return WritePaletteFixture(path); }
  void SetUp() override {
    // A fatal failure in the base set-up only returns from that function, so it is passed on here;
    // otherwise the next line would read frame 2 of a document that may not have opened.
    ASSERT_NO_FATAL_FAILURE(EditorWindowTest::SetUp());
    m_localBefore = LookOf(*m_dialog.Document(), 2);
  }

  // Pixels of frames A and B after the command, given the maps old index -> new index (B's
  // differs where its transparent entry had to find a new place).
  void ExpectPixels(const std::array<int, 4>& mapA, const std::array<int, 4>& mapB) {
    // The fixture stored index (i + frame) % 4 at pixel i, so the expected value is computed from
    // the position and no copy of the old pixels is needed. For example, pixel 2 of frame B held
    // 3; with a map of {0, 1, 1, 2} it must now hold 2.
    const CAGDoc& doc = *m_dialog.Document();
    for (int frame = 0; frame < 2; ++frame) {
      const uint8_t* p = doc.GetFrame(frame)->GetPixels();
      const std::array<int, 4>& map = frame == 0 ? mapA : mapB;
      for (int i = 0; i < kWidth * kHeight; ++i)
        ASSERT_EQ(p[i], map[size_t((i + frame) % 4)]) << "frame " << frame << " pixel " << i;
    }
  }
  // For commands that move the indices of both frames alike, which holds when frame B's
  // transparent entry needs no place of its own.
  void ExpectPixels(const std::array<int, 4>& map) { ExpectPixels(map, map); }

  // Frame C resolved to colours, taken before any command. It stays valid when a test shows m_file
  // again, since results are saved under other names and the fixture file keeps its content.
  FrameLook m_localBefore;
};

// The remap question is a Yes/No box: Yes moves pixels to the entry nearest their old colour, No
// leaves the indices as they are as far as the new palette has them.
constexpr int kNoRemap = win::IDNO, kRemap = win::IDYES;

// One row per command: what to select, which button to press, how to answer, and the state
// expected afterwards. The maps are indexed by the old index, so {0, 3, 2, 1} says that red, once
// at 1, is now at 3.
struct CommandCase {
  const char* name;
  std::vector<int> selection;
  int button;
  std::function<void(testsupport::ScriptedModal&)> script;  // after the confirmation
  std::vector<Color> palette;
  std::array<int, 4> mapA;         // old index -> index after the command, in frame A
  std::array<int, 4> mapB;         // the same in frame B
  int transparentB;                // frame B's transparent index afterwards (3 before)
  std::vector<int> selectedAfter;  // the palette window's selection afterwards (Delete clears it)
};

// Queues the answer to the question about the global palette. A command on a local palette asks
// with a different text, so tests that show frame C queue that message themselves.
void AnswerRemap(testsupport::ScriptedModal& modal, int answer) {
  modal.ExpectMessage(answer, "The colors of the Global Palette have been changed.");
}

// How a remap row is derived: with red deleted, red differs from black in one channel but from
// green and blue in two, so old index 1 goes to 0. Green and blue close the gap, 2 to 1 and 3 to
// 2, which gives {0, 0, 1, 2}.
const CommandCase kCommands[] = {
    {"Add3",
     {},
     ID_PALETTE_ADD_COLOR,
     [](testsupport::ScriptedModal& m) {
       // The limits follow from the four entries present: 256 - 4 = 252 can still be added, and
       // the count offered at first, 126, is half of that.
       ExpectTemplateDialog(m, IDD_ADD_COLORS, [](dialogs::CDialogBase& d) {
         EXPECT_EQ(d.GetItemText(IDC_ADD_RANGE), "(1..252)");
         EXPECT_EQ(d.GetItemText(IDC_ADD_COUNT), "126");
         d.SetItemText(IDC_ADD_COUNT, "3");
         d.Notify(win::IDOK, win::BN_CLICKED);
       });
       AnswerRemap(m, kRemap);  // asked although only new entries appear; nothing moves
     },
     {kBlack, kRed, kGreen, kBlue, kBlack, kBlack, kBlack},
     {0, 1, 2, 3},
     {0, 1, 2, 3},
     3,
     {}},
    {"DeleteRedNoRemap",
     {1},
     ID_PALETTE_DELETE_COLOR,
     [](testsupport::ScriptedModal& m) { AnswerRemap(m, kNoRemap); },
     // Index 3 is gone: B's transparent pixels take entry 2 (the highest of equally used ones),
     // whose opaque pixels (green before) go to green.
     {kBlack, kGreen, kBlue},
     {0, 1, 2, 2},
     {0, 1, 1, 2},
     2,
     {}},
    {"DeleteRedRemap",
     {1},
     ID_PALETTE_DELETE_COLOR,
     [](testsupport::ScriptedModal& m) { AnswerRemap(m, kRemap); },
     {kBlack, kGreen, kBlue},
     {0, 0, 1, 2},
     {0, 0, 1, 2},
     2,
     {}},  // blue moved to 2, its transparency with it
    {"ReplaceGreenByWhiteRemap",
     {2},
     ID_PALETTE_REPLACE_COLOR,
     [](testsupport::ScriptedModal& m) {
       // Old green differs from black in one channel and from red, blue and the new white in two,
       // so a remap takes its pixels to 0 and leaves the new entry without pixels.
       m.ExpectColor(platform::RGB(255, 255, 255));
       AnswerRemap(m, kRemap);
     },
     {kBlack, kRed, kWhite, kBlue},
     {0, 1, 0, 3},
     {0, 1, 0, 3},
     3,
     {2}},  // green pixels go to black, the nearest
    {"SortAllByRed",
     {0, 1, 2, 3},
     ID_PALETTE_SORT,
     [](testsupport::ScriptedModal& m) {
       // Black, green and blue all have red 0, yet the expected order is black, blue, green: equal
       // keys do not keep their old order. Red moves from 1 to 3 and blue from 3 to 1, and frame
       // B's transparent index follows blue to 1.
       ExpectTemplateDialog(m, IDD_SORT_BY, [](dialogs::CDialogBase& d) {
         EXPECT_TRUE(d.IsItemChecked(IDC_SORT_RED));
         d.Notify(win::IDOK, win::BN_CLICKED);
       });
       AnswerRemap(m, kRemap);
     },
     {kBlack, kBlue, kGreen, kRed},
     {0, 3, 2, 1},
     {0, 3, 2, 1},
     1,
     {0, 1, 2, 3}},
    {"GradientToWhiteNoRemap",
     {0, 1, 2, 3},
     ID_PALETTE_GRADIENT,
     [](testsupport::ScriptedModal& m) {
       // The colour chooser opens from inside the gradient dialog, so its answer has to be waiting
       // before that dialog runs. Only the To swatch is clicked; the start colour is the black
       // already there. The expected greys rise by 127 to 254, and the last entry is exactly the
       // chosen white.
       m.ExpectColor(platform::RGB(255, 255, 255));
       ExpectTemplateDialog(m, IDD_GRADIENT, [](dialogs::CDialogBase& d) {
         QTest::mouseClick(d.GetDlgItem(IDC_GRADIENT_TO), Qt::LeftButton);  // the To swatch
         d.Notify(win::IDOK, win::BN_CLICKED);
       });
       AnswerRemap(m, kNoRemap);
     },
     {kBlack, {127, 127, 127}, {254, 254, 254}, kWhite},
     {0, 1, 2, 3},
     {0, 1, 2, 3},
     3,
     {0, 1, 2, 3}},
};

TEST_F(EditorPaletteTest, EveryCommandReachesPixelsDocumentAndFile) {
  for (const CommandCase& c : kCommands) {
    SCOPED_TRACE(c.name);
    // Showing the fixture file again gives every row the original palette and pixels. Without it a
    // row would start from the result of the row before, and the maps would not apply.
    ASSERT_TRUE(m_dialog.ShowFile(m_file));
    SelectEntries(m_dialog, c.selection);
    {
      // This modal lives only for the command; the block must close before SaveAsAndCompare below
      // sets up a modal of its own for the file dialog.
      testsupport::ScriptedModal modal;
      // The confirmation comes before the command's own dialogs, so the row scripts leave it out.
      // This relies on the confirmation setting being on when the test starts.
      ExpectConfirmation(modal);
      c.script(modal);
      Press(m_dialog, c.button);
    }
    EXPECT_EQ(WorkingColors(m_dialog), c.palette);
    EXPECT_EQ(m_dialog.GetItemText(IDC_COLOR_COUNT), QString::number(c.palette.size()));
    // Colours alone would not show a wrong index, for instance one of the three black entries that
    // Add3 appends, so the raw indices are compared too.
    ExpectPixels(c.mapA, c.mapB);
    EXPECT_EQ(m_dialog.Document()->GetFrame(1)->GetTransparentIndex(), c.transparentB);
    // A negative count is raised to 0 first, because converted to size_t it would ask for an
    // enormous vector. The second resize cuts the buffer to the number of items actually returned.
    std::vector<int> selected(size_t(std::max(m_dialog.PaletteWindow()->GetSelCount(), 0)));
    selected.resize(size_t(m_dialog.PaletteWindow()->GetSelItems(int(selected.size()), selected.data())));
    EXPECT_EQ(selected, c.selectedAfter);
    EXPECT_TRUE(LookOf(*m_dialog.Document(), 2) == m_localBefore);  // the local palette's frame
    EXPECT_FALSE(m_dialog.IsItemEnabled(ID_UNDO));                  // the undo list was cleared
    EXPECT_TRUE(m_dialog.Document()->IsModified());
    SaveAsAndCompare(m_dialog, m_dir.filePath(QStringLiteral("%1.gif").arg(c.name)));
  }
}

TEST_F(EditorPaletteTest, EditOneColorThroughTheSwatchKeepsIndicesAndEndsPickMode) {
  SelectEntries(m_dialog, {3});
  // Pressing the swatch turns the next palette click into a choice of foreground. The swatch is
  // deliberately not released, so that the edit below has a pick mode to end.
  m_dialog.Notify(IDC_FOREGROUND_SWATCH, QN_SWATCH_PRESSED);  // pick mode for the foreground
  SelectEntries(m_dialog, {3});
  ASSERT_EQ(m_dialog.Foreground(), 3);
  {
    testsupport::ScriptedModal modal;
    // The swatch asks for the colour and confirms as well, but moves no entry, so a remap answer
    // is not queued.
    modal.ExpectColor(platform::RGB(255, 255, 0));
    ExpectConfirmation(modal);  // and no remap question
    Press(m_dialog, IDC_COLOR_SWATCH);
    // The chooser must open on the entry's present colour, blue, and not on some default.
    EXPECT_EQ(modal.LastColorRequest(), platform::RGB(0, 0, 255));
  }
  EXPECT_EQ(WorkingColors(m_dialog), (std::vector<Color>{kBlack, kRed, kGreen, kYellow}));
  EXPECT_EQ(m_dialog.GetItemText(IDC_GREEN), "255");
  // Only the palette entry changed: pixels with index 3 keep it and now show yellow instead of
  // blue.
  ExpectPixels({0, 1, 2, 3});
  // The edit must also leave pick mode: the swatch is up again and the pen is the current tool.
  EXPECT_FALSE(m_dialog.Swatch(IDC_FOREGROUND_SWATCH)->IsPressed());
  EXPECT_EQ(m_dialog.CurrentTool(), ID_TOOL_PEN);
  SaveAsAndCompare(m_dialog, m_dir.filePath("edit.gif"));
}

TEST_F(EditorPaletteTest, RefusalsAndCancelsChangeNothing) {
  const std::vector<Color> before = WorkingColors(m_dialog);
  SelectEntries(m_dialog, {1});
  {
    testsupport::ScriptedModal modal;
    // Cancel with the box unticked is the telling case: the untick belongs to the cancelled dialog
    // and must not reach the settings, which is checked after the block.
    ExpectTemplateDialog(modal, IDD_CONFIRM_PALETTE, [](dialogs::CDialogBase& d) {
      d.CheckItem(IDC_SHOW_CONFIRMATION, false);
      d.Notify(win::IDCANCEL, win::BN_CLICKED);
    });
    Press(m_dialog, ID_PALETTE_DELETE_COLOR);
    // Replace with the colour the entry has: no question, nothing stored.
    ExpectConfirmation(modal);
    // Entry 1 is already red. A remap answer is not queued, so a question here would find no
    // script, and IsModified below must still be false.
    modal.ExpectColor(platform::RGB(255, 0, 0));
    Press(m_dialog, ID_PALETTE_REPLACE_COLOR);
    // The colour swatch's chooser cancelled: nothing reaches the dialog.
    modal.ExpectColor(std::nullopt);
    // No confirmation is queued either: the swatch asks for the colour first, so a cancelled
    // chooser ends the command before there is anything to confirm.
    Press(m_dialog, IDC_COLOR_SWATCH);
  }
  EXPECT_TRUE(base::Settings().ConfirmPaletteOperations());  // Cancel kept the setting
  EXPECT_EQ(WorkingColors(m_dialog), before);
  EXPECT_FALSE(m_dialog.Document()->IsModified());

  // OK with the box unticked stores the setting: the next command asks nothing first.
  {
    testsupport::ScriptedModal modal;
    ExpectTemplateDialog(modal, IDD_CONFIRM_PALETTE, [](dialogs::CDialogBase& d) {
      d.CheckItem(IDC_SHOW_CONFIRMATION, false);
      d.Notify(win::IDOK, win::BN_CLICKED);
    });
    // The remap question is separate from the confirmation and still appears after the
    // confirmation has been switched off, so each of the two deletes needs its own answer.
    AnswerRemap(modal, kNoRemap);
    Press(m_dialog, ID_PALETTE_DELETE_COLOR);
    EXPECT_FALSE(base::Settings().ConfirmPaletteOperations());
    AnswerRemap(modal, kNoRemap);
    // Red is gone by now, leaving black, green and blue, so these indices mean black and green.
    SelectEntries(m_dialog, {0, 1});
    Press(m_dialog, ID_PALETTE_DELETE_COLOR);  // three entries, two selected: one goes, two remain
  }
  // Of the two selected entries it is the first, black, that goes; green stays because the palette
  // may not fall below two entries.
  EXPECT_EQ(WorkingColors(m_dialog), (std::vector<Color>{kGreen, kBlue}));
  EXPECT_FALSE(m_dialog.IsItemEnabled(ID_PALETTE_DELETE_COLOR));  // two entries cannot lose more
}

TEST_F(EditorPaletteTest, AddRejectsNumbersOutsideTheRangeAndKeepsTheDialogOpen) {
  base::Settings().SetConfirmPaletteOperations(false);
  testsupport::ScriptedModal modal;
  // These boxes open while the Add dialog is still running, so all three answers, one for each
  // wrong input, are queued ahead of it.
  for (int n = 0; n < 3; ++n) modal.ExpectMessage(win::IDOK, "Please input an integer value between 1 and 252.");
  ExpectTemplateDialog(modal, IDD_ADD_COLORS, [](dialogs::CDialogBase& d) {
    // One past the upper limit (256 - 4 = 252), one below the lower limit, and text that is no
    // number.
    for (const char* wrong : {"253", "0", "x"}) {
      d.SetItemText(IDC_ADD_COUNT, wrong);
      d.Notify(win::IDOK, win::BN_CLICKED);
      EXPECT_TRUE(d.isVisible()) << wrong;  // still open
    }
    // One less than the maximum, giving 4 + 251 = 255 entries. That leaves exactly one place free
    // for the second press, where a count would have nothing to choose.
    d.SetItemText(IDC_ADD_COUNT, "251");
    d.Notify(win::IDOK, win::BN_CLICKED);
  });
  AnswerRemap(modal, kNoRemap);
  Press(m_dialog, ID_PALETTE_ADD_COLOR);
  EXPECT_EQ(m_dialog.WorkingPaletteCount(), 255);
  AnswerRemap(modal, kNoRemap);  // one entry free: added without the dialog
  Press(m_dialog, ID_PALETTE_ADD_COLOR);
  EXPECT_EQ(m_dialog.WorkingPaletteCount(), 256);
  // 256 entries is the most that one-byte pixel indices can address, so the button has to be
  // disabled here.
  EXPECT_FALSE(m_dialog.IsItemEnabled(ID_PALETTE_ADD_COLOR));
}

TEST_F(EditorPaletteTest, SwatchesFollowAndTransparencyIsLimitedAfterAShrink) {
  base::Settings().SetConfirmPaletteOperations(false);
  // The transparent index shown belongs to the current frame, so frame B must be current for the
  // checks on the text and the swatch below to mean anything.
  m_dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);  // frame B: transparent index 3
  ASSERT_EQ(m_dialog.GetItemText(IDC_TRANSPARENT_INDEX), "3");
  SelectEntries(m_dialog, {3});
  m_dialog.Notify(IDC_FOREGROUND_SWATCH, QN_SWATCH_PRESSED);
  SelectEntries(m_dialog, {3});  // foreground 3
  // Pick mode must end before the next selection, since a palette click in that mode sets the
  // foreground and the clicks on 1 and 2 would replace the 3 chosen here.
  m_dialog.Notify(IDC_FOREGROUND_SWATCH, QN_SWATCH_RELEASED);
  ASSERT_EQ(m_dialog.Foreground(), 3);
  SelectEntries(m_dialog, {1, 2});
  {
    testsupport::ScriptedModal modal;
    AnswerRemap(modal, kNoRemap);
    // Black and blue remain, at 0 and 1. Both the foreground and frame B's transparent index were
    // 3 and now lie outside the palette, and each is brought back by a rule of its own.
    Press(m_dialog, ID_PALETTE_DELETE_COLOR);
  }
  EXPECT_EQ(m_dialog.WorkingPaletteCount(), 2);
  EXPECT_EQ(m_dialog.Foreground(), 0);  // index 3 is behind the count: entry 0
  // The current frame keeps its transparency, on the entry fewer opaque pixels land on.
  EXPECT_EQ(m_dialog.CurrentFrame()->GetTransparentIndex(), 1);
  EXPECT_EQ(m_dialog.GetItemText(IDC_TRANSPARENT_INDEX), "1");
  EXPECT_EQ(m_dialog.Swatch(IDC_TRANSPARENT_SWATCH)->GetIndex(), 1);
  SaveAsAndCompare(m_dialog, m_dir.filePath("shrunk.gif"));
}

TEST_F(EditorPaletteTest, ACommandOnTheLocalPaletteLeavesTheGlobalFramesAlone) {
  base::Settings().SetConfirmPaletteOperations(false);
  m_dialog.FrameList()->setCurrentIndex(2);
  // Sends the notification that goes with a user's choice in the frame list, so that the dialog
  // switches to frame C and its local palette.
  m_dialog.Notify(IDC_FRAME_LIST, win::CBN_SELENDOK);
  const FrameLook a = LookOf(*m_dialog.Document(), 0);
  SelectEntries(m_dialog, {0, 1, 2, 3});
  {
    testsupport::ScriptedModal modal;
    ExpectTemplateDialog(modal, IDD_SORT_BY, [](dialogs::CDialogBase& d) {
      // The local colours run from (10, 20, 30) to (100, 110, 120), each brighter in every channel
      // than the one before. Sorting by brightness therefore keeps their order, and frame C must
      // look the same.
      d.CheckItem(IDC_SORT_BRIGHTNESS, true);  // brightness
      d.Notify(win::IDOK, win::BN_CLICKED);
    });
    modal.ExpectMessage(kRemap, "The colors of the palette have been changed.");
    Press(m_dialog, ID_PALETTE_SORT);
  }
  EXPECT_TRUE(LookOf(*m_dialog.Document(), 0) == a);
  EXPECT_TRUE(LookOf(*m_dialog.Document(), 2) == m_localBefore);  // already in order: looks the same
  {
    testsupport::ScriptedModal modal;  // the key is remembered
    ExpectTemplateDialog(modal, IDD_SORT_BY, [](dialogs::CDialogBase& d) {
      EXPECT_TRUE(d.IsItemChecked(IDC_SORT_BRIGHTNESS));
      d.Notify(win::IDCANCEL, win::BN_CLICKED);
    });
    Press(m_dialog, ID_PALETTE_SORT);
  }
}

}  // namespace

namespace {

TEST_F(EditorPaletteTest, SaveSelectedColorsThenLoadThemAsTheWholePalette) {
  const QString pal = m_dir.filePath("two.pal");
  SelectEntries(m_dialog, {1, 3});
  {
    testsupport::ScriptedModal modal;
    // With only part of the palette selected the program asks first; Yes saves just the selected
    // entries.
    modal.ExpectMessage(win::IDYES, "To save the selected colors as a palette file");
    modal.ExpectFile(pal);
    Press(m_dialog, ID_PALETTE_SAVE);
    EXPECT_TRUE(modal.LastFileRequest().save);
    EXPECT_EQ(modal.LastFileRequest().title, "Save Palette File");
    EXPECT_EQ(modal.LastFileRequest().defaultExtension, "pal");
  }
  QFile file(pal);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // The RIFF palette header takes 24 bytes and each colour four (red, green, blue, flags), so two
  // colours make 24 + 2 * 4 = 32.
  ASSERT_EQ(bytes.size(), 32);
  EXPECT_EQ(bytes.mid(24), QByteArray::fromHex("ff0000000000ff00"));  // red, then blue
  EXPECT_FALSE(m_dialog.Document()->IsModified());                    // saving a palette changes nothing
  {
    testsupport::ScriptedModal modal;  // all four selected: no question; a folder that is not there
    SelectEntries(m_dialog, {0, 1, 2, 3});
    modal.ExpectFile(m_dir.filePath("missing/four.pal"));
    modal.ExpectMessage(win::IDOK, "Unable to save the palette file");
    Press(m_dialog, ID_PALETTE_SAVE);
  }

  const QString bad = m_dir.filePath("bad.pal");
  QFile badFile(bad);
  ASSERT_TRUE(badFile.open(QIODevice::WriteOnly));
  // The length is passed because the data contains zero bytes, at which a plain C string would
  // end. The RIFF signature is right but the form type is WAVE, so the loader must look beyond the
  // first four bytes.
  badFile.write("RIFF\x10\0\0\0WAVEdata", 16);
  badFile.close();
  SelectEntries(m_dialog, {});
  {
    testsupport::ScriptedModal modal;
    ExpectConfirmation(modal);
    modal.ExpectFile(bad);
    // A rejected file ends the command here: the question whether to add or replace is not
    // expected, so the current palette survives.
    modal.ExpectMessage(win::IDOK, "is not a valid palette file.");
    Press(m_dialog, ID_PALETTE_LOAD);
    EXPECT_EQ(modal.LastFileRequest().title, "Choose a palette file");

    // The same modal serves the second load; the answers for the first one are used up by now.
    ExpectConfirmation(modal);
    modal.ExpectFile(pal);
    modal.ExpectMessage(win::IDNO, "Click 'Yes' to add colors or 'No' to replace the current palette.");
    AnswerRemap(modal, kRemap);
    Press(m_dialog, ID_PALETTE_LOAD);
  }
  EXPECT_EQ(WorkingColors(m_dialog), (std::vector<Color>{kRed, kBlue}));
  // Black is as far from red as from blue: the lower index wins; green goes to red likewise.
  ExpectPixels({0, 0, 0, 1});
  // Frame B's transparent pixels had blue at 3. Blue is at 1 in the loaded palette, and the
  // transparent index has to move there with them.
  EXPECT_EQ(m_dialog.Document()->GetFrame(1)->GetTransparentIndex(), 1);
  EXPECT_TRUE(LookOf(*m_dialog.Document(), 2) == m_localBefore);
  SaveAsAndCompare(m_dialog, m_dir.filePath("loaded.gif"));
}

}  // namespace

namespace {

// Duplicate colours and transparency: a global palette [black, white, red, white] where frame A
// (pixel i = i % 4) has the white at 3 transparent and frame B (pixel i = (i + 1) % 4) the white
// at 1, and frame C a local palette [white, red, white, black] with its white at 2 transparent.
class EditorDuplicateColorsTest : public EditorWindowTest {
 protected:
  bool WriteFixture(const QString& path) override {
    CAGDoc doc;
    platform::PALETTEENTRY global[4] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}};
    if (!doc.AddHeader(kWidth, kHeight, 4, 0, global)) return false;
    const int transparent[3] = {3, 1, 2};
    for (int n = 0; n < 3; ++n) {
      std::vector<uint8_t> pixels(size_t(kWidth * kHeight));
      // Frame B is shifted by one, so at the same position the frames hold different indices:
      // pixel 0 is index 0 in frames A and C but 1, the transparent white, in frame B.
      for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t((i + (n == 1 ? 1 : 0)) % 4);
      if (!doc.AddImage({.width = kWidth,
                         .height = kHeight,
                         .pixels = pixels,
                         .transparent = transparent[n],
                         .delay = 10,
                         .disposal = 1,
                         .nameOrPath = QStringLiteral("frame %1").arg(n)}))
        return false;
    }
    // Set after the image was added, so the stored indices stay 0 to 3 and are now read through
    // these colours: index 0 is white in frame C but black in A and B.
    platform::PALETTEENTRY local[4] = {{255, 255, 255, 0}, {255, 0, 0, 0}, {255, 255, 255, 0}, {0, 0, 0, 0}};
    if (!doc.GetFrame(2)->SetLocalPalette(4, local)) return false;
    doc.SetQuietSave(true);
    return testsupport::Shown(doc.OnSaveDocument(path, document::SaveOptionsFrom(base::Settings())));
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EditorWindowTest::SetUp());
    // With the confirmation off, the case scripts start directly with the command's own dialogs.
    base::Settings().SetConfirmPaletteOperations(false);
    m_pal = m_dir.filePath("load.pal");
    // The same colours as the global palette in another order: the whites are at 0 and 2 instead
    // of 1 and 3, so loading this file forces every index to be reconsidered.
    const platform::PALETTEENTRY file[4] = {{255, 255, 255, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}, {255, 0, 0, 0}};
    const std::vector<uint8_t> block = imaging::MakeLogPalette(file, 4);
    ASSERT_TRUE(palette::WritePaletteFile(m_pal, block.data()));
  }

  QString m_pal;
};

// Which pixels of a frame are transparent.
std::vector<bool> TransparentMask(const CAGDoc& doc, int frame) {
  const FrameLook look = LookOf(doc, frame);
  const uint8_t* p = doc.GetFrame(frame)->GetPixels();
  std::vector<bool> mask;
  // Compares indices and not colours, since an opaque white and the transparent white look the
  // same. A frame without transparency has -1, which no pixel byte equals, so its mask is all
  // false.
  for (size_t i = 0; i < look.pixels.size(); ++i) mask.push_back(p[i] == look.transparent);
  return mask;
}

// Every palette command, with and without remap, keeps each pixel's transparency in every frame;
// with remap an opaque pixel keeps its colour while an opaque entry of that colour is left.
TEST_F(EditorDuplicateColorsTest, NoPaletteCommandChangesWhichPixelsAreTransparent) {
  struct Case {
    const char* name;
    int frame;  // the frame shown: 0 global, 2 local
    std::vector<int> selection;
    int button;
    std::function<void(testsupport::ScriptedModal&)> script;  // the dialogs before the remap question
    int remap;                                                // the answer; 0: not asked
  };
  const auto none = [](testsupport::ScriptedModal&) {};
  const auto chooseWhite = [](testsupport::ScriptedModal& m) { m.ExpectColor(platform::RGB(255, 255, 255)); };
  const auto addOne = [](testsupport::ScriptedModal& m) {
    ExpectTemplateDialog(m, IDD_ADD_COLORS, [](dialogs::CDialogBase& d) {
      d.SetItemText(IDC_ADD_COUNT, "1");
      d.Notify(win::IDOK, win::BN_CLICKED);
    });
  };
  const auto sortByRed = [](testsupport::ScriptedModal& m) {
    ExpectTemplateDialog(m, IDD_SORT_BY, [](dialogs::CDialogBase& d) { d.Notify(win::IDOK, win::BN_CLICKED); });
  };
  const auto gradient = [](testsupport::ScriptedModal& m) {
    ExpectTemplateDialog(m, IDD_GRADIENT, [](dialogs::CDialogBase& d) { d.Notify(win::IDOK, win::BN_CLICKED); });
  };
  // A local copy, so that the lambda below holds the path itself and does not need to capture the
  // fixture.
  const QString pal = m_pal;
  const auto loadReplacing = [pal](testsupport::ScriptedModal& m) {
    m.ExpectFile(pal);
    m.ExpectMessage(win::IDNO, "or 'No' to replace the current palette.");
  };
  const Case cases[] = {
      {"DeleteRedRemap", 0, {2}, ID_PALETTE_DELETE_COLOR, none, kRemap},
      {"DeleteRedNoRemap", 0, {2}, ID_PALETTE_DELETE_COLOR, none, kNoRemap},
      {"DeleteTransparentWhite", 0, {3}, ID_PALETTE_DELETE_COLOR, none, kRemap},
      {"DeleteOpaqueWhiteNoRemap", 0, {1}, ID_PALETTE_DELETE_COLOR, none, kNoRemap},
      {"Add", 0, {}, ID_PALETTE_ADD_COLOR, addOne, kRemap},
      {"ReplaceRedByWhite", 0, {2}, ID_PALETTE_REPLACE_COLOR, chooseWhite, kRemap},
      {"LoadReplacing", 0, {}, ID_PALETTE_LOAD, loadReplacing, kRemap},
      {"SortByRed", 0, {0, 1, 2, 3}, ID_PALETTE_SORT, sortByRed, kRemap},
      {"GradientBlackToWhite", 0, {0, 1, 2, 3}, ID_PALETTE_GRADIENT, gradient, kRemap},
      {"EditRedToWhite", 0, {2}, IDC_COLOR_SWATCH, chooseWhite, 0},
      {"LocalDeleteRed", 2, {1}, ID_PALETTE_DELETE_COLOR, none, kRemap},
      {"LocalSortByRed", 2, {0, 1, 2, 3}, ID_PALETTE_SORT, sortByRed, kRemap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(m_dialog.ShowFile(m_file));
    // Steps from frame 0 to the frame wanted: two steps bring up frame C, so the command works on
    // its local palette.
    for (int f = 0; f < c.frame; ++f) m_dialog.Notify(ID_NEXT_FRAME, win::BN_CLICKED);
    const CAGDoc& doc = *m_dialog.Document();
    std::vector<std::vector<bool>> masks;
    std::vector<FrameLook> before;
    // All three frames are recorded, not just the one shown, because a command on the global
    // palette rewrites frames A and B together and must leave C alone.
    for (int f = 0; f < 3; ++f) {
      masks.push_back(TransparentMask(doc, f));
      before.push_back(LookOf(doc, f));
    }
    SelectEntries(m_dialog, c.selection);
    {
      testsupport::ScriptedModal modal;
      c.script(modal);
      // Zero means that a question is not expected, as when a single colour is edited and no index
      // moves. Otherwise the wording shows which palette the program believes it changed.
      if (c.remap)
        modal.ExpectMessage(c.remap, c.frame == 0 ? "The colors of the Global Palette have been changed."
                                                  : "The colors of the palette have been changed.");
      Press(m_dialog, c.button);
      // Checked while the modal still exists: a queued dialog that never appeared would mean the
      // command took another path than the case describes.
      EXPECT_TRUE(modal.AllUsed());
    }
    ASSERT_TRUE(doc.IsModified());
    for (int f = 0; f < 3; ++f) {
      SCOPED_TRACE(testing::Message() << "frame " << f);
      EXPECT_EQ(TransparentMask(doc, f), masks[size_t(f)]);
      // Without a remap opaque pixels may change colour, so only the mask is compared for those
      // cases.
      if (c.remap != kRemap) continue;
      const FrameLook after = LookOf(doc, f);
      const CGifNode* node = doc.GetFrame(f);
      // Looked up after the command, so that the entries searched are those the pixels use now.
      const document::PaletteBlock* block =
          node->GetLocalPalette() ? node->GetLocalPalette() : doc.GetHeader()->GetPalette();
      for (size_t i = 0; i < after.pixels.size(); ++i) {
        if (masks[size_t(f)][i]) continue;
        bool left = false;  // an opaque entry of the pixel's old colour is still there
        for (int e = 0; e < block->count; ++e) {
          const Color color{block->entries[e].peRed, block->entries[e].peGreen, block->entries[e].peBlue};
          // The transparent entry does not count as a place for opaque pixels. After the white at
          // 3 is deleted, the palette is black, white, red; if the white at 1 is still frame B's
          // transparent entry, its opaque white pixels have no opaque white left, and their colour
          // is not required to survive.
          if (e != after.transparent && color == before[size_t(f)].pixels[i]) left = true;
        }
        if (left) {
          ASSERT_EQ(after.pixels[i], before[size_t(f)].pixels[i]) << "pixel " << i;
        }
      }
    }
    // The transparent swatch shows the frame's transparent entry.
    EXPECT_EQ(m_dialog.GetItemText(IDC_TRANSPARENT_INDEX),
              QString::number(m_dialog.CurrentFrame()->GetTransparentIndex()));
    SaveAsAndCompare(m_dialog, m_dir.filePath(QStringLiteral("%1.gif").arg(c.name)));
  }
}

}  // namespace

namespace {

// Every kind of palette file goes through the one choice table: the same file's colours in
// each form replace the palette alike; a bad file of any kind is refused with what is wrong
// on the second line, and nothing changes.
TEST_F(EditorPaletteTest, EveryPaletteFormatLoadsAlikeAndBadOnesSayWhy) {
  // The explicit length keeps the zero bytes inside the data, which a QByteArray built from a
  // plain C string would cut off.
  QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\xff\x3b", 20);
  // A full table is 256 * 3 = 768 bytes, and the four bytes after it carry the number of colours
  // used. Byte 0 is the red of the first colour and byte 5 the blue of the second, and the 2
  // limits the result to those two.
  QByteArray act(772, '\0');
  act[0] = char(255);
  act[5] = char(255);
  act[769] = 2;
  act[770] = act[771] = char(0xff);
  const struct {
    const char* name;
    QByteArray bytes;
  } good[] = {
      {"two.gpl", "GIMP Palette\nName: Two\n# comment\n255 0 0 Red\n0 0 255 Blue\n"},
      {"two.pal", "JASC-PAL\r\n0100\r\n2\r\n255 0 0\r\n0 0 255\r\n"},
      {"two.act", act},
      {"two.hex", "ff0000\n0000ff\n"},
      {"two.gif", gif},
  };
  for (const auto& c : good) {
    SCOPED_TRACE(c.name);
    // Each file needs the original four-colour palette to replace. Without a fresh set-up the
    // second file would load over red and blue, and the pixel map below would no longer hold.
    // TearDown comes first so that the calls stay paired with those the test framework makes.
    ASSERT_NO_FATAL_FAILURE(TearDown());
    ASSERT_NO_FATAL_FAILURE(SetUp());
    const QString path = testsupport::WriteWholeFile(m_dir.filePath(c.name), c.bytes);
    testsupport::ScriptedModal modal;
    ExpectConfirmation(modal);
    modal.ExpectFile(path);
    modal.ExpectMessage(win::IDNO, "Click 'Yes' to add colors or 'No' to replace the current palette.");
    AnswerRemap(modal, kRemap);
    Press(m_dialog, ID_PALETTE_LOAD);
    EXPECT_TRUE(modal.LastFileRequest().filter.contains("*.gpl")) << modal.LastFileRequest().filter.toStdString();
    EXPECT_EQ(WorkingColors(m_dialog), (std::vector<Color>{kRed, kBlue}));
    ExpectPixels({0, 0, 0, 1});
  }

  const struct {
    const char* name;
    QByteArray bytes;
    const char* why;
  } bad[] = {
      {"cut.pal", "JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n", "The file ends after 1 of its 3 colors."},
      {"words.hex", "ff0000\nred\n", "Line 2 is not a color: 'red'."},
      {"many.gpl", "GIMP Palette\n" + QByteArray("1 2 3\n").repeated(300),
       "The file holds 300 colors, more than the 256"},
      {"short.act", QByteArray(100, '\0'), "An Adobe color table is 768 or 772 bytes long, this file is 100 bytes."},
  };
  // Taken from the window the last good file was loaded into, so the palette to be kept is that
  // file's red and blue, not the fixture's four colours.
  const std::vector<Color> before = WorkingColors(m_dialog);
  for (const auto& c : bad) {
    SCOPED_TRACE(c.name);
    const QString path = testsupport::WriteWholeFile(m_dir.filePath(c.name), c.bytes);
    testsupport::ScriptedModal modal;
    ExpectConfirmation(modal);
    modal.ExpectFile(path);
    // The file name goes into the first line of the message; the add or replace question is not
    // queued, since a bad file must be refused before it.
    modal.ExpectMessage(win::IDOK, QStringLiteral("File '%1' is not a valid palette file.").arg(path));
    Press(m_dialog, ID_PALETTE_LOAD);
    ASSERT_FALSE(modal.Messages().empty());
    const QString shown = modal.Messages().back().text;
    // Including the line break in the search makes sure the reason starts a line of its own
    // instead of merely occurring somewhere in the text.
    EXPECT_TRUE(shown.contains(QLatin1Char('\n') + QString::fromUtf8(c.why))) << shown.toStdString();
    EXPECT_EQ(WorkingColors(m_dialog), before);
  }
}

// Save Palette writes the kind its name asks for; a .gpl loaded and saved keeps its names.
TEST_F(EditorPaletteTest, SavePaletteWritesTheKindOfItsName) {
  // The colours and their order are those of the fixture, so the load brings in only the names and
  // a remap leaves each pixel at its index.
  const QString named = testsupport::WriteWholeFile(
      m_dir.filePath("named.gpl"), "GIMP Palette\n0 0 0 Ink\n255 0 0 Poppy\n0 255 0 Leaf\n0 0 255 Sea\n");
  {
    testsupport::ScriptedModal modal;
    ExpectConfirmation(modal);
    modal.ExpectFile(named);
    modal.ExpectMessage(win::IDNO, "Click 'Yes' to add colors or 'No' to replace the current palette.");
    AnswerRemap(modal, kRemap);
    Press(m_dialog, ID_PALETTE_LOAD);
  }
  const struct {
    const char* name;
    const char* start;
  } cases[] = {
      {"out.gpl", "GIMP Palette\nName: Quillet\nColumns: 16\n#\n  0   0   0\tInk\n255   0   0\tPoppy\n"},
      {"out.hex", "000000\nff0000\n00ff00\n0000ff\n"},
      {"out.pal", "RIFF"},
      {"out.act", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::ScriptedModal modal;
    modal.ExpectFile(m_dir.filePath(c.name));
    // A message is not queued: the whole palette is saved without the question about selected
    // colours, and an error box would have no answer.
    Press(m_dialog, ID_PALETTE_SAVE);
    EXPECT_TRUE(modal.LastFileRequest().filter.contains("*.act"));
    const QByteArray bytes = testsupport::ReadWholeFile(m_dir.filePath(c.name));
    EXPECT_TRUE(bytes.startsWith(c.start)) << bytes.toStdString();
    // Reading the file back through the general loader checks the part after the compared
    // beginning. For the .act file it also shows that the colour count was written, since its
    // table has room for 256 colours but four come back.
    const palette::PaletteFileRead back = palette::ReadAnyPaletteFile(m_dir.filePath(c.name));
    ASSERT_TRUE(back.ok) << back.problem.toStdString();
    EXPECT_EQ(back.data.colors.size(), 4u);
  }
  // The long form of the colour table, 768 + 4 bytes; the short form has no place for the number
  // of colours.
  EXPECT_EQ(testsupport::ReadWholeFile(m_dir.filePath("out.act")).size(), 772);
}

}  // namespace
