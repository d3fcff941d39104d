// An optimisation run through its dialogs: saving the result (and opening it in a second
// editor), and Esc in the middle of a long run.
#include "libs/common/error_slot.h"
#include "libs/settings/settings_store.h"
#include "libs/platform/win_types.h"
#include "quillet/base/settings.h"
#include "quillet/optimise/ui/optimise_entry.h"
#include "quillet/preview/preview_file.h"
#include "quillet/preview/ui/preview_dlg.h"
#include "quillet/preview/ui/preview_entry.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/optimize/engine_fixture.h"
#include "tests/optimise/ui/optimise_test_support.h"
#include "tests/support/scripted_modal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace quillet;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// Frames that differ only in a small moving square: much to gain from redundant pixels.
std::unique_ptr<CAGDoc> MovingSquare(int frames, int size) {
  auto doc = testopt::MakeDoc(size, size, 8);
  for (int n = 0; n < frames; ++n) {
    std::vector<uint8_t> pixels(size_t(size * size), 1);
    // The square moves one pixel right and down a frame, and the modulus sends it back to the
    // corner before it would leave the image. At size 32 the offset runs from 0 to 25, so the
    // furthest pixel is 25 + 5 = 30. The size must be over 6, or the modulus is not positive.
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) pixels[size_t((y + n % (size - 6)) * size + x + n % (size - 6))] = 3;
    testopt::AddFrame(*doc, size, size, pixels);
  }
  return doc;
}

// Gives a test its own registry file and temporary folder, so that leftover files can be counted
// and the user's settings stay out of it.
class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry file is switched before the reset, so the reset works on this test's settings.
    platform::SetRegistryFile(m_dir.filePath("registry.json"));
    ResetSettingsToDefaults();
    m_oldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", m_temp.path().toUtf8());
  }
  void TearDown() override {
    qputenv("TMPDIR", m_oldTmp);
    // A test's starter captures that test's locals by reference; left installed, it would write to
    // variables that no longer exist.
    optimise::SetProgramStarter({});
    platform::SetRegistryFile(QString());
  }
  // Finds files by the prefix fdx. The check for exactly one while the result dialog is open shows
  // that the prefix still fits, which gives the later checks for none their meaning.
  QStringList TemporaryFiles() const { return QDir(m_temp.path()).entryList({"fdx*"}, QDir::Files); }
  QTemporaryDir m_dir, m_temp;
  QByteArray m_oldTmp;
};

TEST_F(RunTest, SavesTheResultAndStartsASecondEditorOnIt) {
  auto doc = MovingSquare(6, 32);
  testsupport::ScriptedModal modal;
  const QString out = m_dir.filePath("small.gif");
  const QString unwritable = m_dir.filePath("missing/small.gif");
  // The answers are queued in the order the dialogs will ask: a name in a folder that is never
  // created, the message about the failed save, then a name that works.
  modal.ExpectFile(unwritable);
  modal.ExpectMessage(win::IDOK, "Unable to save the file '" + unwritable + "'.");
  modal.ExpectFile(out);
  std::vector<std::pair<QString, QStringList>> started;
  // Stands in for launching a real program: it records the call and reports success.
  optimise::SetProgramStarter([&](const QString& program, const QStringList& arguments) {
    started.emplace_back(program, arguments);
    return true;
  });
  testopt::OptimiseDriver driver;
  QString sizeAfter;
  driver.result = [&](CResultDlg& result) {
    // Until it is saved, the optimised GIF exists as this one temporary file.
    EXPECT_EQ(TemporaryFiles().size(), 1);
    sizeAfter = result.GetItemText(IDC_RESULT_SIZE_AFTER);
    // isVisibleTo asks whether the button itself is hidden within the dialog, whatever the state
    // of the dialog's own window.
    EXPECT_FALSE(result.GetDlgItem(ID_RESULT_ANOTHER_TRY)->isVisibleTo(&result));
    // Preview plays the optimised file itself.
    int previewFrames = 0;
    SetPreviewDriver([&](CPreviewDlg& preview) {
      previewFrames = preview.File().FrameCount();
      EXPECT_EQ(preview.GetItemText(IDC_PREVIEW_FILE_SIZE), sizeAfter);
      return int(win::IDOK);
    });
    testopt::Click(result, ID_RESULT_PREVIEW);
    // Cleared at once, since the driver refers to previewFrames, a local of this lambda. That
    // count starts at 0, so a preview that never opened fails the next check.
    SetPreviewDriver({});
    EXPECT_EQ(previewFrames, 6);
    // Chosen before saving; the saved file is then handed to the program starter.
    testopt::Click(result, IDC_RESULT_OPEN_ANOTHER);
    testopt::Click(result, win::IDOK);  // a folder that is not there: the dialog stays
    EXPECT_TRUE(result.isVisible());
    testopt::Click(result, win::IDOK);
    return result.result();
  };
  const OptimizationPresets lossless{0, 64, 0, 1, 1, 0};
  EXPECT_EQ(optimise::RunOptimizationDialogs(nullptr, *doc, lossless, false), optimise::RunOutcome::Saved);
  EXPECT_EQ(driver.seen, (std::vector<std::string>{"progress", "result"}));
  EXPECT_TRUE(modal.AllUsed());
  EXPECT_EQ(modal.LastFileRequest().defaultExtension, "gif");
  EXPECT_TRUE(modal.LastFileRequest().save);

  ASSERT_TRUE(QFileInfo::exists(out));
  // The size shown in the dialog was read before saving, so this also ties the temporary file to
  // the saved one.
  EXPECT_EQ(sizeAfter, QString::number(QFileInfo(out).size()) + " Bytes");
  optimise::CompositeInput written;
  ASSERT_TRUE(optimise::LoadCompositeInput(out, &written, nullptr));
  // 99 is the score of images that do not differ, so the saved file must show what the document
  // shows.
  EXPECT_GE(optimise::MeanPsnr(optimise::CompositeInputFromDocument(*doc), written, 0), 99.0);
  EXPECT_EQ(Settings().saveDir, QFileInfo(out).absolutePath());
  EXPECT_TRUE(TemporaryFiles().isEmpty());
  ASSERT_EQ(started.size(), 1u);
  // The second editor is this same executable, with the saved path as its sole argument.
  EXPECT_EQ(started[0].first, QCoreApplication::applicationFilePath());
  EXPECT_EQ(started[0].second, QStringList{out});
}

TEST_F(RunTest, EscDuringALongRunAbortsAndLeavesNoTemporaryFile) {
  // With 200 frames the palette stage has 400 steps, which leaves plenty of room for an Esc sent
  // soon after 20 to land inside it.
  auto doc = MovingSquare(200, 96);
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK, "Unable to finish the GIF Optimization process.");
  testopt::OptimiseDriver driver;
  int pressedAt = -1, endedAt = -1;
  driver.beforeRun = [&](CProgressDlg& progress) {
    // Esc once the run is well under way, as a user would press it.
    auto* bar = progress.Item<QProgressBar>(IDC_PROGRESS_BAR);
    QObject::connect(bar, &QProgressBar::valueChanged, &progress, [&](int value) {
      // The bar may go on moving before the key is handled, so a recorded press blocks further
      // ones.
      if (value < 20 || pressedAt >= 0) return;
      pressedAt = progress.Progress().CurrentStep();
      // Posted, not sent, so the key arrives when the run next processes events, as a real one
      // would. Qt takes ownership of a posted event, hence the new without a delete.
      QCoreApplication::postEvent(&progress, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    // The step is read as the dialog finishes, while its progress object still exists.
    QObject::connect(&progress, &QDialog::finished, [&] { endedAt = progress.Progress().CurrentStep(); });
  };
  // Emptied first, so the error id checked below must come from this run.
  common::c32ClearDLLErrInfo();
  EXPECT_EQ(optimise::RunOptimizationDialogs(nullptr, *doc, {1, 64, 0, 1, 1, 0}, true), optimise::RunOutcome::Failed);
  EXPECT_EQ(driver.seen, (std::vector<std::string>{"progress"}));
  EXPECT_EQ(common::c32GetDLLErrInfo().id, IDS_OPERATION_ABORTED);
  EXPECT_TRUE(modal.AllUsed());
  // Proves that Esc was sent at all; with pressedAt still at -1 the comparisons below would mean
  // nothing.
  ASSERT_GE(pressedAt, 20);
  // Stopped inside the palette stage (two steps a frame), not after it.
  EXPECT_GE(endedAt, pressedAt);
  EXPECT_LT(endedAt, 2 * 200);
  EXPECT_TRUE(TemporaryFiles().isEmpty());
}

}  // namespace
