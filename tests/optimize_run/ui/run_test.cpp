// An optimisation run through its dialogs: saving the result (and opening it in a second
// editor), and Esc in the middle of a long run.
#include "libs/common/error_slot.h"
#include "libs/platform/win_types.h"
#include "libs/settings/settings_store.h"
#include "quillet/base/settings.h"
#include "quillet/optimize_run/ui/optimize_entry.h"
#include "quillet/preview/preview_file.h"
#include "quillet/preview/ui/preview_dlg.h"
#include "quillet/preview/ui/preview_entry.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/optimize/engine_fixture.h"
#include "tests/optimize_run/ui/optimize_test_support.h"
#include "tests/support/own_temporary_folder.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QProgressBar>
#include <QTest>

using namespace quillet;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// Frames that differ only in a small moving square: much to gain from redundant pixels.
std::unique_ptr<CAGDoc> MovingSquare(int frames, int size) {
  auto doc = testopt::MakeDoc(size, size, 8);
  for (int n = 0; n < frames; ++n) {
    std::vector<uint8_t> pixels(size_t(size * size), 1);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) pixels[size_t((y + n % (size - 6)) * size + x + n % (size - 6))] = 3;
    testopt::AddFrame(*doc, size, size, pixels);
  }
  return doc;
}

class RunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings::SetRegistryFile(m_dir.filePath("registry.json"));
    base::ResetSettingsToDefaults();
  }
  void TearDown() override {
    optimize::SetProgramStarter({});
    settings::SetRegistryFile(QString());
  }
  QStringList TemporaryFiles() const { return m_temp.Files("fdx*"); }
  QTemporaryDir m_dir;
  testsupport::OwnTemporaryFolder m_temp;
};

TEST_F(RunTest, SavesTheResultAndStartsASecondEditorOnIt) {
  auto doc = MovingSquare(6, 32);
  testsupport::ScriptedModal modal;
  const QString out = m_dir.filePath("small.gif");
  const QString unwritable = m_dir.filePath("missing/small.gif");
  modal.ExpectFile(unwritable);
  modal.ExpectMessage(win::IDOK, "Unable to save the file '" + unwritable + "'.");
  modal.ExpectFile(out);
  std::vector<std::pair<QString, QStringList>> started;
  optimize::SetProgramStarter([&](const QString& program, const QStringList& arguments) {
    started.emplace_back(program, arguments);
    return true;
  });
  testopt::OptimizeDriver driver;
  QString sizeAfter;
  driver.result = [&](CResultDlg& result) {
    EXPECT_EQ(TemporaryFiles().size(), 1);
    sizeAfter = result.GetItemText(IDC_RESULT_SIZE_AFTER);
    EXPECT_FALSE(result.GetDlgItem(ID_RESULT_ANOTHER_TRY)->isVisibleTo(&result));
    // Preview plays the optimised file itself.
    int previewFrames = 0;
    preview::SetPreviewDriver([&](CPreviewDlg& preview) {
      previewFrames = preview.File().FrameCount();
      EXPECT_EQ(preview.GetItemText(IDC_PREVIEW_FILE_SIZE), sizeAfter);
      return int(win::IDOK);
    });
    testopt::Click(result, ID_RESULT_PREVIEW);
    preview::SetPreviewDriver({});
    EXPECT_EQ(previewFrames, 6);
    testopt::Click(result, IDC_RESULT_OPEN_ANOTHER);
    testopt::Click(result, win::IDOK);  // a folder that is not there: the dialog stays
    EXPECT_TRUE(result.isVisible());
    testopt::Click(result, win::IDOK);
    return result.result();
  };
  const optimize::OptimizationPresets lossless{0, 64, 0, 1, 1, 0};
  EXPECT_EQ(optimize::RunOptimizationDialogs(nullptr, *doc, lossless, false), optimize::RunOutcome::Saved);
  EXPECT_EQ(driver.seen, (std::vector<std::string>{"progress", "result"}));
  EXPECT_TRUE(modal.AllUsed());
  EXPECT_EQ(modal.LastFileRequest().defaultExtension, "gif");
  EXPECT_TRUE(modal.LastFileRequest().save);

  ASSERT_TRUE(QFileInfo::exists(out));
  EXPECT_EQ(sizeAfter, QString::number(QFileInfo(out).size()) + " Bytes");
  const auto written = optimize::LoadCompositeInput(out);
  ASSERT_TRUE(written) << written.error().toStdString();
  EXPECT_GE(optimize::MeanPsnr(optimize::CompositeInputFromDocument(*doc), *written, 0), 99.0);
  EXPECT_EQ(base::Settings().saveDir, QFileInfo(out).absolutePath());
  EXPECT_TRUE(TemporaryFiles().isEmpty());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, QCoreApplication::applicationFilePath());
  EXPECT_EQ(started[0].second, QStringList{out});
}

// An abort is the user's choice: no error box, and the temporary file goes at once.
TEST_F(RunTest, EscDuringALongRunAbortsQuietlyAndLeavesNoTemporaryFile) {
  auto doc = MovingSquare(200, 96);
  testsupport::ScriptedModal modal;  // any box fails the test
  testopt::OptimizeDriver driver;
  int pressedAt = -1, endedAt = -1;
  driver.beforeRun = [&](CProgressDlg& progress) {
    // Esc once the run is well under way, as a user would press it.
    auto* bar = progress.Item<QProgressBar>(IDC_PROGRESS_BAR);
    QObject::connect(bar, &QProgressBar::valueChanged, &progress, [&](int value) {
      if (value < 20 || pressedAt >= 0) return;
      pressedAt = progress.Progress().CurrentStep();
      QCoreApplication::postEvent(&progress, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    });
    QObject::connect(&progress, &QDialog::finished, [&] { endedAt = progress.Progress().CurrentStep(); });
  };
  common::c32ClearDLLErrInfo();
  EXPECT_EQ(optimize::RunOptimizationDialogs(nullptr, *doc, {1, 64, 0, 1, 1, 0}, true), optimize::RunOutcome::Aborted);
  EXPECT_EQ(driver.seen, (std::vector<std::string>{"progress"}));
  EXPECT_EQ(common::c32GetDLLErrInfo().id, IDS_OPERATION_ABORTED);
  EXPECT_TRUE(modal.Messages().empty());
  ASSERT_GE(pressedAt, 20);
  // Stopped before the stages ran out (two steps a frame). Which stage sees the key depends on
  // how soon the dialog looks at its keys, which on a busy machine can be after the stage it was
  // pressed in has ended, so the step is not compared with the one it was pressed at.
  EXPECT_LT(endedAt, 2 * 200);
  EXPECT_TRUE(TemporaryFiles().isEmpty());
}

// Esc before a stage begins is an abort the engine never saw: the new stage clears it. One the
// engine has seen stops it.
TEST_F(RunTest, ANewStageClearsAnAbortNotYetSeen) {
  auto doc = MovingSquare(2, 16);
  CProgressDlg progress(*doc, {0, 64, 0, 1, 1, 0}, m_temp.filePath("fdxtest.tmp"), {}, nullptr);
  ASSERT_TRUE(progress.Create());
  ASSERT_TRUE(QTest::qWaitFor([&] { return progress.isHidden(); }));  // its own run is over
  ASSERT_TRUE(progress.Result());
  progress.Notify(win::IDCANCEL, win::BN_CLICKED);  // Esc
  ASSERT_TRUE(progress.Aborted());
  progress.BeginStage(0, 10);
  EXPECT_FALSE(progress.Aborted());
  EXPECT_FALSE(progress.StepOrAbort());
  progress.Notify(win::IDCANCEL, win::BN_CLICKED);
  EXPECT_TRUE(progress.StepOrAbort());
  EXPECT_TRUE(progress.StoppedByUser());
  QFile::remove(m_temp.filePath("fdxtest.tmp"));
}

// Runs the editor program itself, as a user starting a second one does: it sweeps the
// temporary folder at start, shows its window, and closes once it has taken a picture of it.
void StartSecondEditor(const QString& temporaryFolder, const QString& ownFolder) {
  QProcess editor;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("TMPDIR", temporaryFolder);
  env.insert("XDG_CONFIG_HOME", ownFolder);  // its settings, not the user's
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("QUILLET_GRAB", ownFolder + "/second.png");
  editor.setProcessEnvironment(env);
  editor.start(QStringLiteral(QUILLET_PATH), {});
  ASSERT_TRUE(editor.waitForFinished(30000)) << editor.errorString().toStdString();
  EXPECT_EQ(editor.exitCode(), 0);
  EXPECT_TRUE(QFileInfo::exists(ownFolder + "/second.png")) << "the second editor came up";
}

// A second editor started while a run writes its file, and again while the result is shown,
// leaves the run's file alone (a left-over of a killed run beside it goes), and the result
// saves whole.
TEST_F(RunTest, ASecondEditorStartedDuringARunLeavesItsFileAlone) {
  auto doc = MovingSquare(60, 64);
  const QString leftOver = m_temp.filePath("fdxzzzzzz.tmp");  // after every made name in the sweep's order
  auto plantLeftOver = [&] {
    QFile f(leftOver);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  };
  testsupport::ScriptedModal modal;
  const QString out = m_dir.filePath("out.gif");
  modal.ExpectFile(out);
  testopt::OptimizeDriver driver;
  bool startedWhileWriting = false;
  driver.beforeRun = [&](CProgressDlg& progress) {
    auto* bar = progress.Item<QProgressBar>(IDC_PROGRESS_BAR);
    QObject::connect(bar, &QProgressBar::valueChanged, &progress, [&](int value) {
      if (value < 5 || startedWhileWriting) return;
      startedWhileWriting = true;
      plantLeftOver();
      StartSecondEditor(m_temp.path(), m_dir.path());
      EXPECT_FALSE(QFileInfo::exists(leftOver)) << "the second editor swept";
      EXPECT_EQ(TemporaryFiles().size(), 1);
    });
  };
  qint64 resultSize = -1;
  driver.result = [&](CResultDlg& result) {
    plantLeftOver();
    StartSecondEditor(m_temp.path(), m_dir.path());
    EXPECT_FALSE(QFileInfo::exists(leftOver));
    const QStringList files = TemporaryFiles();
    EXPECT_EQ(files.size(), 1);
    if (!files.isEmpty()) resultSize = QFileInfo(m_temp.filePath(files.front())).size();
    testopt::Click(result, win::IDOK);
    return result.result();
  };
  EXPECT_EQ(optimize::RunOptimizationDialogs(nullptr, *doc, {0, 64, 0, 1, 1, 0}, false), optimize::RunOutcome::Saved);
  EXPECT_TRUE(startedWhileWriting);
  EXPECT_TRUE(modal.AllUsed());
  EXPECT_GT(resultSize, 0);
  EXPECT_EQ(QFileInfo(out).size(), resultSize);
  const auto written = optimize::LoadCompositeInput(out);
  ASSERT_TRUE(written) << written.error().toStdString();
  EXPECT_GE(optimize::MeanPsnr(optimize::CompositeInputFromDocument(*doc), *written, 0), 99.0);
  EXPECT_TRUE(TemporaryFiles().isEmpty());
}

}  // namespace
