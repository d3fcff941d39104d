// The optimiser from the editor: the Optimize button through the wizard to a saved, smaller
// copy, and the optimiser a save starts.
#include "quillet/app/ui/editor_dlg.h"

#include "libs/platform/win_types.h"
#include "quillet/optimize/composite.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/app/ui/editor_window_test.h"
#include "tests/optimize/engine_fixture.h"
#include "tests/optimize_run/ui/optimize_test_support.h"
#include "tests/support/own_temporary_folder.h"
#include "tests/support/scripted_modal.h"
#include "tests/support/shown.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFileInfo>

using namespace quillet;
using testopt::Body;
using testopt::Click;
using testopt::Press;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// 48 x 48, twelve frames of one background with a small square walking across, and a comment.
bool WriteWalkingSquare(const QString& path) {
  // Indices are kept to a few flat areas: the row plus column sum runs from 0 to 94, so dividing
  // by 12 and taking modulo 4 gives diagonal bands of indices 0 to 3. Row 10, column 20 gives 30 /
  // 12 = 2.
  auto doc = testopt::MakeDoc(48, 48, 16);
  for (int n = 0; n < 12; ++n) {
    std::vector<uint8_t> pixels(48 * 48);
    for (int i = 0; i < 48 * 48; ++i) pixels[size_t(i)] = uint8_t((i / 48 + i % 48) / 12 % 4);
    // The square's index 9 never occurs in the bands, so it stands out in each frame. It moves 3
    // pixels a frame: columns 0 to 5 in the first, 33 to 38 in the twelfth. A larger step or more
    // frames must still keep x + n * 3 below 48, or the square wraps into the next row.
    for (int y = 20; y < 26; ++y)
      for (int x = 0; x < 6; ++x) pixels[size_t(y * 48 + x + n * 3)] = 9;
    testopt::AddFrame(*doc, 48, 48, pixels, -1, 1, 8);
  }
  doc->AddComment(std::string("made for the optimiser"), 1, false);
  doc->SetQuietSave(true);
  return testsupport::Shown(doc->OnSaveDocument(path, document::SaveOptionsFrom(base::Settings())));
}

class EditorOptimizeTest : public EditorFileTest {
 protected:
  EditorOptimizeTest() : EditorFileTest(QStringLiteral("walk.gif")) {}
  bool WriteFixture(const QString& path) override { return WriteWalkingSquare(path); }
  // The editors are locals of the test bodies, so they are already destroyed here and the check
  // also covers files they held until then.
  void TearDown() override {
    EXPECT_TRUE(m_temp.Files("fdx*").isEmpty()) << "a run leaves no temporary file";
    EditorFileTest::TearDown();
  }
  // As a member it is in place before the test body runs and still exists when TearDown looks for
  // leftovers.
  testsupport::OwnTemporaryFolder m_temp;  // where the runs' files go
};

TEST_F(EditorOptimizeTest, OptimizeButtonThroughTheWizardToASmallerCopyThatLooksTheSame) {
  CEditorDlg editor;
  ASSERT_TRUE(editor.Create());
  ASSERT_TRUE(editor.ShowFile(m_file));
  testsupport::ScriptedModal modal;
  // The file answer and both driver callbacks must be set before the click below, which returns
  // only when the wizard, the run and the result dialog are done.
  const QString out = m_dir.filePath("walk-small.gif");
  modal.ExpectFile(out);
  testopt::OptimizeDriver driver;
  std::vector<int> pages;
  driver.sheet = [&](COWSheet& sheet) {
    // Each page is recorded before its button is pressed, so the list holds the pages in the order
    // visited, ending with the one that offers Finish.
    pages.push_back(sheet.currentId());
    Click(Body(sheet), IDC_OW_NO);  // keep the colours: no global palette
    Press(sheet, QWizard::NextButton);
    pages.push_back(sheet.currentId());
    Click(Body(sheet), IDC_OW_YES);  // analyse colour usage
    Press(sheet, QWizard::NextButton);
    pages.push_back(sheet.currentId());
    Click(Body(sheet), IDC_OW_YES);  // remove redundant pixels
    Click(Body(sheet), IDC_OW_REMOVE_COMMENTS);
    Press(sheet, QWizard::NextButton);
    pages.push_back(sheet.currentId());
    Press(sheet, QWizard::FinishButton);
    return sheet.result();
  };
  driver.result = [](CResultDlg& result) {
    EXPECT_TRUE(result.IsItemEnabled(win::IDOK));
    EXPECT_TRUE(result.GetDlgItem(ID_RESULT_ANOTHER_TRY)->isVisibleTo(&result));
    Click(result, win::IDOK);
    return result.result();
  };
  editor.Item<QAbstractButton>(ID_OPTIMIZE)->click();
  EXPECT_EQ(driver.seen, (std::vector<std::string>{"sheet", "progress", "result"}));
  EXPECT_EQ(pages, (std::vector<int>{IDD_OW_SPAL, IDD_OW_CLRS2, IDD_OW_OPTION, IDD_OW_DONE}));
  EXPECT_TRUE(modal.AllUsed());
  ASSERT_TRUE(QFileInfo::exists(out));
  EXPECT_LT(QFileInfo(out).size(), QFileInfo(m_file).size());
  const auto written = optimize::LoadCompositeInput(out);
  ASSERT_TRUE(written) << written.error().toStdString();
  // Compares the pictures, since the optimiser may change how frames are stored. For 8-bit
  // channels 99 dB means a mean squared error of about 0.000008, in effect no difference.
  EXPECT_GE(optimize::MeanPsnr(optimize::CompositeInputFromDocument(*editor.Document()), *written, 0), 99.0);
  // The result went to a separate file, so the open document must not count as changed.
  EXPECT_FALSE(editor.Document()->IsModified());
}

TEST_F(EditorOptimizeTest, AnotherTryOpensTheWizardAgain) {
  CEditorDlg editor;
  ASSERT_TRUE(editor.Create());
  ASSERT_TRUE(editor.ShowFile(m_file));
  testopt::OptimizeDriver driver;
  int sheets = 0;
  driver.sheet = [&](COWSheet& sheet) {
    // Rejecting the second sheet ends the cycle; otherwise the result callback would ask for yet
    // another try. The cast gives both returns the type int, which the lambda's deduced return
    // type needs.
    if (++sheets > 1) return int(QDialog::Rejected);
    Click(Body(sheet), IDC_OW_WITH_PRESETS);
    Press(sheet, QWizard::FinishButton);
    return sheet.result();
  };
  driver.result = [](CResultDlg& result) {
    Click(result, ID_RESULT_ANOTHER_TRY);
    return result.result();
  };
  editor.Item<QAbstractButton>(ID_OPTIMIZE)->click();
  EXPECT_EQ(driver.seen, (std::vector<std::string>{"sheet", "progress", "result"}));
  // Until events are processed the list still has three entries, which shows that the new wizard
  // starts only after the first run has returned. The driver has to outlive this call to catch it.
  QCoreApplication::processEvents();  // the Optimize command posted to the main window
  EXPECT_EQ(driver.seen, (std::vector<std::string>{"sheet", "progress", "result", "sheet"}));
}

TEST_F(EditorOptimizeTest, ASaveStartsThePresetsRunOrTheWizardAsTheOptionsSay) {
  CEditorDlg editor;
  ASSERT_TRUE(editor.Create());
  ASSERT_TRUE(editor.ShowFile(m_file));
  // With the first option off nothing opens; with it on, the second option picks between a run
  // without the wizard and the wizard itself.
  const struct {
    bool after, presets;
    std::vector<std::string> seen;
  } cases[] = {{false, false, {}}, {true, true, {"progress", "result"}}, {true, false, {"sheet"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.after << c.presets);
    base::Settings().SetBit(OPT_OPTIMIZE_AFTER_SAVE, c.after);
    base::Settings().SetBit(OPT_OPTIMIZER_ENTRY_AFTER_SAVE, c.presets);
    // A new driver for each case starts with an empty record.
    testopt::OptimizeDriver driver;
    // Starts as true so that the presets case fails if the result callback is never called.
    bool anotherTry = true;
    driver.result = [&](CResultDlg& result) {
      anotherTry = result.GetDlgItem(ID_RESULT_ANOTHER_TRY)->isVisibleTo(&result);
      return int(win::IDCANCEL);
    };
    ASSERT_TRUE(editor.Saves().Save(*editor.Document(), m_dir.filePath("saved.gif")));
    // Checked without processing events first, so whatever the save starts must have run before
    // Save returns.
    EXPECT_EQ(driver.seen, c.seen);
    // Only the presets case reaches a result dialog, and there it offers no other try, unlike
    // after the Optimize button.
    if (c.presets) {
      EXPECT_FALSE(anotherTry);
    }
  }
}

}  // namespace
