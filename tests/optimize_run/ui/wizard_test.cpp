// The Optimization Wizard through its real sheet: page jumps, buttons, the colours check,
// nothing to optimise, and Finish with the stored presets.
#include "libs/dialogs/ui/spin_control.h"
#include "libs/platform/win_types.h"
#include "libs/settings/settings_store.h"
#include "quillet/optimize_run/ui/optimize_entry.h"
#include "quillet/optimize_run/wizard_flow.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/optimize/engine_fixture.h"
#include "tests/optimize_run/ui/optimize_test_support.h"
#include "tests/support/own_temporary_folder.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QListWidget>

using namespace quillet;
using optimize::WizardButtons;
using testopt::Body;
using testopt::Click;
using testopt::Press;

namespace {
// Drives the optimization wizard with button presses and item clicks on an 80-colour document,
// then runs it whole through its entry point. Three tests build a COWSheet themselves and check
// the page, buttons and fields after each press. The last one hands callbacks to OptimizeDriver,
// which act when the sheet and result box come up. The fixture points the settings at a file in
// its own folder, so presets saved by one test do not reach the next, and checks after each test
// that no temporary file remains. Expected messages must be queued before the press that raises
// them.
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// 16 global colours and two frames with 32-colour local palettes: a colour limit of 80.
std::unique_ptr<CAGDoc> EightyColorDoc() {
  auto doc = testopt::MakeDoc(8, 8, 16);
  for (int n = 0; n < 2; ++n) {
    std::vector<uint8_t> pixels(64);
    // The indices stay within 0..7, so they are valid in the 16-colour and the 32-colour palettes
    // alike; adding n shifts the second frame by one, so the two frames differ.
    for (int i = 0; i < 64; ++i) pixels[size_t(i)] = uint8_t((i + n) % 8);
    testopt::AddFrame(*doc, 8, 8, pixels);
    const auto local = testopt::DistinctColors(32, n + 1);
    doc->GetFrame(n)->SetLocalPalette(32, local.data());
  }
  return doc;
}

// The order is Back, Next, Finish, so an expected {false, true, false} reads as "only Next is
// shown".
WizardButtons Shown(const COWSheet& s) {
  return {s.IsButtonShown(QWizard::BackButton), s.IsButtonShown(QWizard::NextButton),
          s.IsButtonShown(QWizard::FinishButton)};
}

class WizardTest : public ::testing::Test {
 protected:
  // This has to come before a test saves presets or builds a sheet, as both work on the stored
  // settings.
  void SetUp() override { settings::SetRegistryFile(m_dir.filePath("registry.json")); }
  void TearDown() override {
    EXPECT_TRUE(m_temp.Files("fdx*").isEmpty()) << "a run leaves no temporary file";
    // The path must not outlive the fixture, because QTemporaryDir deletes its folder on
    // destruction.
    settings::SetRegistryFile(QString());
  }
  QTemporaryDir m_dir;
  testsupport::OwnTemporaryFolder m_temp;  // where the runs' files go
};

// Walks the whole sheet once per answer. Yes leads over IDD_OW_CLRS and No over IDD_OW_CLRS2; both
// paths meet again at IDD_OW_OPTION, so Back from there has to remember which page was really
// visited.
TEST_F(WizardTest, PagesJumpByThePaletteChoiceAndBackRetracesThem) {
  auto doc = EightyColorDoc();
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    const int second = yes ? IDD_OW_CLRS : IDD_OW_CLRS2;
    COWSheet sheet(*doc, nullptr);
    sheet.show();
    ASSERT_EQ(sheet.currentId(), IDD_OW_SPAL);
    EXPECT_EQ(Shown(sheet), (WizardButtons{false, true, false}));
    // Ticking the presets box makes the first page the last one: Finish takes the place of Next
    // and the palette question is disabled. The second click unticks it and must bring Next back.
    Click(Body(sheet), IDC_OW_WITH_PRESETS);
    EXPECT_EQ(Shown(sheet), (WizardButtons{false, false, true}));
    EXPECT_FALSE(Body(sheet).IsItemEnabled(IDC_OW_YES));
    Click(Body(sheet), IDC_OW_WITH_PRESETS);
    EXPECT_EQ(Shown(sheet), (WizardButtons{false, true, false}));
    Click(Body(sheet), yes ? IDC_OW_YES : IDC_OW_NO);
    Press(sheet, QWizard::NextButton);
    EXPECT_EQ(sheet.currentId(), second);
    EXPECT_EQ(Shown(sheet), (WizardButtons{true, true, false}));
    Press(sheet, QWizard::NextButton);
    EXPECT_EQ(sheet.currentId(), IDD_OW_OPTION);
    Press(sheet, QWizard::BackButton);
    EXPECT_EQ(sheet.currentId(), second);
    Press(sheet, QWizard::NextButton);
    Press(sheet, QWizard::NextButton);
    EXPECT_EQ(sheet.currentId(), IDD_OW_DONE);
    EXPECT_EQ(Shown(sheet), (WizardButtons{true, false, true}));
    auto* list = Body(sheet).Item<QListWidget>(IDC_OW_SUMMARY);
    ASSERT_GT(list->count(), 4);
    EXPECT_EQ(list->item(1)->text(), yes ? "   Yes" : "   No");
    Press(sheet, QWizard::BackButton);
    Press(sheet, QWizard::BackButton);
    Press(sheet, QWizard::BackButton);
    EXPECT_EQ(sheet.currentId(), IDD_OW_SPAL);
    EXPECT_FALSE(sheet.IsButtonShown(QWizard::BackButton));
  }
}

// Both ways a number reaches the page are held to 2..80: a stored count outside the range is
// silently moved to the nearer end, while a typed one is refused with a message.
TEST_F(WizardTest, ColorsPageKeepsToTheDocumentsColorLimit) {
  auto doc = EightyColorDoc();
  testsupport::ScriptedModal modal;
  const struct {
    int stored;
    const char* shown;
  } cases[] = {{1, "2"}, {300, "80"}, {48, "48"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Saved before the sheet is built, so that it starts from these values. The leading 1 asks for
    // a global palette, which is why Next reaches the colours page without a click on Yes.
    optimize::SaveOptimizationPresets({1, c.stored, 0, 1, 1, 0});
    COWSheet sheet(*doc, nullptr);
    sheet.show();
    Press(sheet, QWizard::NextButton);
    ASSERT_EQ(sheet.currentId(), IDD_OW_CLRS);
    dialogs::CDialogBase& page = Body(sheet);
    EXPECT_EQ(page.GetItemText(IDC_OW_COLORS), c.shown);
    EXPECT_EQ(page.GetItemText(IDC_OW_COLORS_RANGE), "(2..80)");
    auto* spin = page.Item<dialogs::SpinControl>(IDC_OW_COLORS_SPIN);
    EXPECT_EQ(spin->Low(), 2);
    EXPECT_EQ(spin->High(), 80);
  }
  // The presets of the last case are still stored, so this sheet also goes straight to the colours
  // page.
  COWSheet sheet(*doc, nullptr);
  sheet.show();
  Press(sheet, QWizard::NextButton);
  dialogs::CDialogBase& page = Body(sheet);
  for (const char* refused : {"81", "1", "x"}) {
    // One message is queued for each refused text; AllUsed at the end proves that all three were
    // shown.
    modal.ExpectMessage(win::IDOK, "Please input an integer value between 2 and 80.");
    page.SetItemText(IDC_OW_COLORS, refused);
    Press(sheet, QWizard::NextButton);
    EXPECT_EQ(sheet.currentId(), IDD_OW_CLRS);
    // The refused text stays in the field and is selected, so the next typing replaces it.
    EXPECT_EQ(page.Item<QLineEdit>(IDC_OW_COLORS)->selectedText(), refused);
  }
  // The limit itself is accepted while 81 was not, so the range includes its upper end.
  page.SetItemText(IDC_OW_COLORS, "80");
  Click(page, IDC_OW_YES);
  Press(sheet, QWizard::NextButton);
  EXPECT_EQ(sheet.currentId(), IDD_OW_OPTION);
  EXPECT_EQ(sheet.Fields().colors, 80);
  EXPECT_EQ(sheet.Fields().dither, 1);
  EXPECT_TRUE(modal.AllUsed());
}

// Answers every page so that no work is left, then goes back and changes one answer. Finish must
// refuse the first state without closing the sheet and accept the second.
TEST_F(WizardTest, NothingToOptimizeRefusesFinishAndTheDefaultBox) {
  auto doc = EightyColorDoc();
  testsupport::ScriptedModal modal;
  COWSheet sheet(*doc, nullptr);
  sheet.show();
  Click(Body(sheet), IDC_OW_NO);
  Press(sheet, QWizard::NextButton);
  Click(Body(sheet), IDC_OW_NO);  // no colour analysis
  Press(sheet, QWizard::NextButton);
  Click(Body(sheet), IDC_OW_NO);  // keep redundant pixels
  // Keeping the comments matters here: dropping them would count as work, and Finish would go
  // through.
  Click(Body(sheet), IDC_OW_KEEP_COMMENTS);
  Press(sheet, QWizard::NextButton);
  ASSERT_EQ(sheet.currentId(), IDD_OW_DONE);
  EXPECT_FALSE(Body(sheet).IsItemEnabled(IDC_OW_SAVE_DEFAULT));
  EXPECT_FALSE(Body(sheet).IsItemChecked(IDC_OW_SAVE_DEFAULT));
  modal.ExpectMessage(win::IDOK, "does not require further optimization");
  Press(sheet, QWizard::FinishButton);
  EXPECT_TRUE(sheet.isVisible());
  EXPECT_EQ(sheet.currentId(), IDD_OW_DONE);
  // Asserted because the next line indexes the first message.
  ASSERT_EQ(modal.Messages().size(), 1u);
  EXPECT_TRUE(modal.Messages()[0].text.contains("Please go back and change some options"));

  Press(sheet, QWizard::BackButton);
  Click(Body(sheet), IDC_OW_YES);  // remove redundant pixels after all
  // Coming back to the summary works out the state of the default box anew, now that there is
  // something to do.
  Press(sheet, QWizard::NextButton);
  EXPECT_TRUE(Body(sheet).IsItemEnabled(IDC_OW_SAVE_DEFAULT));
  Click(Body(sheet), IDC_OW_SAVE_DEFAULT);
  Press(sheet, QWizard::FinishButton);
  EXPECT_EQ(sheet.result(), QDialog::Accepted);
  EXPECT_TRUE(sheet.SaveAsDefault());
  EXPECT_EQ(sheet.Fields().removeRedundant, 1);
  EXPECT_EQ(sheet.Fields().keepComments, 1);
}

// Three runs share one driver. The first must ignore what was typed on the pages, the second must
// use and store it, and the third has no frames to work on.
TEST_F(WizardTest, FinishWithPresetsRunsTheStoredOnesAndSavingAsDefaultStoresTheChoices) {
  auto doc = EightyColorDoc();
  optimize::SaveOptimizationPresets({0, 64, 0, 1, 1, 0});  // stored: no global palette
  testopt::OptimizeDriver driver;
  driver.sheet = [](COWSheet& sheet) {
    Click(Body(sheet), IDC_OW_YES);
    Press(sheet, QWizard::NextButton);  // the colours page
    Body(sheet).SetItemText(IDC_OW_COLORS, "2");
    Press(sheet, QWizard::NextButton);
    Press(sheet, QWizard::BackButton);
    Press(sheet, QWizard::BackButton);
    // The presets box is on the first page, hence the two steps back. By then 2 colours have been
    // typed, and Finish has to drop them for the stored 64.
    Click(Body(sheet), IDC_OW_WITH_PRESETS);
    Press(sheet, QWizard::FinishButton);
    return sheet.result();
  };
  int written = 0;
  bool anotherTry = false;
  // The file is read while the result box is up, because it is gone once the run ends. A count of
  // -1 means it could not be read or has no global colour map.
  driver.result = [&](CResultDlg& result) {
    auto gif = testopt::ReadBack(result.Path());
    written = gif && gif->SColorMap ? gif->SColorMap->ColorCount : -1;
    // isVisibleTo tells whether the button would show along with its parent, so the box itself
    // need not be on screen.
    anotherTry = result.GetDlgItem(ID_RESULT_ANOTHER_TRY)->isVisibleTo(&result);
    return int(win::IDCANCEL);
  };
  optimize::RunOptimizationWizard(nullptr, *doc, false);
  EXPECT_EQ(driver.seen, (std::vector<std::string>{"sheet", "progress", "result"}));
  EXPECT_GT(written, 2);  // the stored presets' own palette, not the two colours typed
  EXPECT_TRUE(anotherTry);

  // The choices of the pages, stored when asked.
  driver.seen.clear();
  driver.sheet = [](COWSheet& sheet) {
    Click(Body(sheet), IDC_OW_YES);
    Press(sheet, QWizard::NextButton);
    Body(sheet).SetItemText(IDC_OW_COLORS, "2");
    Press(sheet, QWizard::NextButton);
    Press(sheet, QWizard::NextButton);
    Click(Body(sheet), IDC_OW_SAVE_DEFAULT);
    Press(sheet, QWizard::FinishButton);
    return sheet.result();
  };
  optimize::RunOptimizationWizard(nullptr, *doc, /*afterSave=*/true);
  EXPECT_EQ(written, 2);
  EXPECT_FALSE(anotherTry);  // started by a save: no other try
  // The presets held 0 and 64 before this run; finding 1 and 2 now shows that the ticked box
  // replaced them.
  optimize::OptimizationPresets stored;
  optimize::LoadOptimizationPresets(stored);
  EXPECT_EQ(stored.globalPalette, 1);
  EXPECT_EQ(stored.colors, 2);

  // Without frames nothing opens.
  driver.seen.clear();
  // The document gets no frame, and both entry points must return before a window opens.
  auto empty = testopt::MakeDoc(4, 4, 4);
  optimize::RunOptimizationWizard(nullptr, *empty, false);
  optimize::RunOptimizeWithPresets(nullptr, *empty);
  EXPECT_TRUE(driver.seen.empty());
}

}  // namespace
