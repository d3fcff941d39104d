// The wizard's rules and the order of an optimisation run, without windows.
#include "libs/files/temp_files.h"
#include "quillet/optimize_run/optimization_run.h"
#include "quillet/optimize_run/wizard_flow.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/optimize/engine_fixture.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace quillet;
using namespace optimize;

namespace {
// Checks the decisions behind the wizard and the sequence of a run without opening a window. The
// first tests call plain functions for the colour limit, typed counts, summary lines and progress
// steps. The last one hands RunOptimization a FakeSteps object, which writes a small file where it
// is told, returns a scripted choice and logs each call. The log, the outcome and the emptied
// temporary folder are then compared for each way a run can end.
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

TEST(WizardFlow, ColorLimitCountsTheGlobalBlockAndEveryLocalPalette) {
  auto doc = testopt::MakeDoc(4, 4, 16);
  // Without frames only the global block counts; each local palette then adds its full 32 entries,
  // giving 16 + 2 × 32 = 80.
  EXPECT_EQ(ColorLimit(*doc), 16);
  for (int n = 0; n < 2; ++n) {
    testopt::AddFrame(*doc, 4, 4, std::vector<uint8_t>(16, 1));
    const auto local = testopt::DistinctColors(32, n + 1);
    ASSERT_TRUE(doc->GetFrame(n)->SetLocalPalette(32, local.data()));
  }
  EXPECT_EQ(ColorLimit(*doc), 80);
  for (int n = 0; n < 8; ++n) {
    testopt::AddFrame(*doc, 4, 4, std::vector<uint8_t>(16, 1));
    const auto local = testopt::DistinctColors(32, n + 5);
    // Two frames exist already, so the new ones are numbered 2 to 9.
    ASSERT_TRUE(doc->GetFrame(2 + n)->SetLocalPalette(32, local.data()));
  }
  EXPECT_EQ(ColorLimit(*doc), 256);  // 16 + 10 × 32, capped
}

// A typed count is either accepted as it is or answered with -1, whereas stored values are
// clamped. Both ends of 2..limit are allowed, and blanks around the number are ignored.
// 99999999999 does not fit an int and has to be refused rather than wrap into range.
TEST(WizardFlow, ColorCountAndRange) {
  const struct {
    const char* text;
    int limit, expected;
  } counts[] = {{"2", 80, 2},   {"80", 80, 80},  {"81", 80, -1},           {"1", 80, -1},    {"", 80, -1},
                {"-5", 80, -1}, {"12a", 80, -1}, {"99999999999", 256, -1}, {" 64 ", 256, 64}};
  for (const auto& c : counts) EXPECT_EQ(ParseColorCount(c.text, c.limit), c.expected) << c.text;
  const struct {
    int colors, limit, wantColors, wantLimit;
  } ranges[] = {{64, 80, 64, 80}, {100, 80, 80, 80}, {1, 300, 2, 256}, {300, 1, 2, 2}};
  // The colours are held to the clamped limit, not to the one passed in: for {300, 1} the limit
  // rises to 2 and the colours then drop to 2.
  for (const auto& r : ranges) {
    const ColorRange got = ClampColorRange(r.colors, r.limit);
    EXPECT_EQ(got.colors, r.wantColors);
    EXPECT_EQ(got.limit, r.wantLimit);
  }
}

// Only the questions that apply are listed. With a global palette the colour count and dithering
// appear and the analysis is left out; without one it is the other way round, even though 48 and 1
// are still set. Each answer is indented under its heading and followed by a line of one space.
TEST(WizardFlow, SummaryFollowsThePaletteChoice) {
  const QStringList global = SummaryLines({1, 48, 1, 0, 1, 0});
  EXPECT_EQ(global, (QStringList{"Create a Global Optimized Palette:", "   Yes", " ",
                                 "The number of colors for Global Optimized Palette:", "   48", " ",
                                 "Dither the image layer:", "   Yes", " ", "Remove redundant pixels:", "   Yes", " ",
                                 "Keep all comment blocks:", "   No", " "}));
  const QStringList analyse = SummaryLines({0, 48, 1, 1, 0, 1});
  EXPECT_EQ(analyse,
            (QStringList{"Create a Global Optimized Palette:", "   No", " ", "Analyze color usage:", "   Yes", " ",
                         "Remove redundant pixels:", "   No", " ", "Keep all comment blocks:", "   Yes", " "}));
  // The colour count of 64 does not count as work when no global palette is wanted.
  EXPECT_TRUE(NothingToOptimize({0, 64, 0, 0, 0, 1}));
  EXPECT_FALSE(NothingToOptimize({0, 64, 0, 0, 0, 0}));  // dropping comments is work
  EXPECT_FALSE(NothingToOptimize({0, 64, 0, 1, 0, 1}));
}

// Until the range grows, the bar runs one behind the step: 0 after Begin, 2 at step 3. Step
// returns true when it had to enlarge the range, here from 4 to 4 + 4 / 2 = 6. Complete moves both
// the bar and the step to the end of the range.
TEST(StageProgress, RangeGrowsByHalfWhenTheStepReachesIt) {
  CStageProgress p;
  p.Begin(4);
  EXPECT_EQ(p.Value(), 0);
  EXPECT_FALSE(p.Step());  // step 2
  EXPECT_FALSE(p.Step());  // step 3
  EXPECT_EQ(p.Value(), 2);
  EXPECT_TRUE(p.Step());  // step 4 reaches 4: range 6, bar at the step and one more
  EXPECT_EQ(p.Range(), 6);
  EXPECT_EQ(p.Value(), 5);
  p.Complete();
  EXPECT_EQ(p.Value(), 6);
  EXPECT_EQ(p.CurrentStep(), 6);
}

// Records what the run asked of its windows.
struct FakeSteps : IRunSteps {
  OptimizeResult optimized = OptimizeResult::Written;
  ResultChoice choice;
  // Kept so that ReportFailure and the test can look at the path after Optimize has returned.
  QString optimizedPath;
  std::vector<std::string> calls;
  // A file is written only for the scripted outcome Written. Its 1234 bytes come back as the
  // "after" size in ShowResult, which shows that the run measured the real file; an error while
  // writing turns into Failed.
  OptimizeResult Optimize(const QString& path) override {
    optimizedPath = path;
    calls.push_back("optimise");
    if (optimized != OptimizeResult::Written) return optimized;
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray(1234, 'x')) == 1234 ? optimized : OptimizeResult::Failed;
  }
  // The temporary file is gone before the box is up.
  void ReportFailure() override { calls.push_back(QFile::exists(optimizedPath) ? "failure, file there" : "failure"); }
  // Packs the size, the offer of another try and the presence of the file into one string, so that
  // a single comparison covers all three.
  ResultChoice ShowResult(uint32_t, uint32_t after, const QString& path, bool offer) override {
    calls.push_back("result " + std::to_string(after) + (offer ? " offer" : "") +
                    (QFile::exists(path) ? " there" : ""));
    return choice;
  }
  void StartSecondEditor(const QString& path) override { calls.push_back("second " + path.toStdString()); }
  void PostAnotherTry() override { calls.push_back("again"); }
};

TEST(OptimizationRun, EveryWayOutRemovesTheTemporaryFile) {
  QTemporaryDir temp;
  // The variable holds for the whole process, so the old value is kept and put back after the
  // loop.
  const QByteArray oldTmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", temp.path().toUtf8());
  auto doc = testopt::MakeDoc(4, 4, 4);
  testopt::AddFrame(*doc, 4, 4, std::vector<uint8_t>(16, 1));
  using V = std::vector<std::string>;
  // The calls are compared as a whole list, so an extra, missing or misplaced step fails the case.
  // For "saved, opened" the log must be the optimisation, the result box and then the second
  // editor, which gets the saved path and not the temporary one.
  const struct {
    const char* name;
    OptimizeResult optimized;
    ResultChoice choice;
    bool offer;
    RunOutcome outcome;
    V calls;
  } cases[] = {
      {"failed", OptimizeResult::Failed, {}, true, RunOutcome::Failed, V{"optimise", "failure"}},
      {"aborted: the user's choice, no box", OptimizeResult::Aborted, {}, true, RunOutcome::Aborted, V{"optimise"}},
      {"dropped", OptimizeResult::Written, {}, true, RunOutcome::Dropped, V{"optimise", "result 1234 offer there"}},
      {"saved",
       OptimizeResult::Written,
       {ResultChoice::Saved, "/x/y.gif", false},
       false,
       RunOutcome::Saved,
       V{"optimise", "result 1234 there"}},
      {"saved, opened",
       OptimizeResult::Written,
       {ResultChoice::Saved, "/x/y.gif", true},
       false,
       RunOutcome::Saved,
       V{"optimise", "result 1234 there", "second /x/y.gif"}},
      {"another try",
       OptimizeResult::Written,
       {ResultChoice::AnotherTry, {}, false},
       true,
       RunOutcome::AnotherTry,
       V{"optimise", "result 1234 offer there", "again"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object for each case, so the log starts empty.
    FakeSteps steps;
    steps.optimized = c.optimized;
    steps.choice = c.choice;
    EXPECT_EQ(RunOptimization(*doc, {c.offer, {}, {}}, steps), c.outcome);
    EXPECT_EQ(steps.calls, c.calls);
    EXPECT_TRUE(QFileInfo(steps.optimizedPath).fileName().startsWith("fdx"));
    EXPECT_EQ(QFileInfo(steps.optimizedPath).absolutePath(), QDir(temp.path()).absolutePath());
    // Checked after every case, so a leftover is reported under the name of the case that caused
    // it.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty());
  }
  qputenv("TMPDIR", oldTmp);
}

}  // namespace
