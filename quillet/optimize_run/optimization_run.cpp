/*
 * Carries one optimisation from temporary file to final outcome, and keeps the arithmetic of a
 * stage's progress bar. RunOptimization has the engine write to a held temporary file, measures
 * the sizes before and after, shows them and acts on the user's choice. Everything visible goes
 * through IRunSteps, and programs start through a replaceable function.
 */
#include "quillet/optimize_run/optimization_run.h"

#include "libs/files/temp_files.h"
#include "libs/platform/system.h"
#include "quillet/base/helpers.h"
#include "quillet/optimize/optimizer.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace optimize {

void CStageProgress::Begin(int range) {
  m_range = range;
  m_value = 0;
  m_step = 1;
}

bool CStageProgress::Step() {
  bool grew = false;
  // After Begin(10) the ninth call brings the step to 10: the range becomes 15 and the bar jumps
  // to 10, then advances to 11.
  if (++m_step >= m_range) {
    m_range += m_range / 2;
    m_value = m_step;
    grew = true;
  }
  m_value = std::min(m_value + 1, m_range);
  return grew;
}

void CStageProgress::Complete() {
  m_step = m_range;
  m_value = m_range;
}

namespace {

// A function-local static is built on first use, so it is ready even for a call made during static
// initialisation.
ProgramStarter& Starter() {
  static ProgramStarter starter;
  return starter;
}

}  // namespace

RunOutcome RunOptimization(CAGDoc& doc, const RunRequest& request, IRunSteps& steps) {
  // The "fdx" file goes with the run, whichever way the run ends.
  files::HeldTempFile temp(base::TemporaryFolder(request.saveDir), QStringLiteral("fdx"));
  if (temp.Path().isEmpty()) {
    steps.ReportFailure();
    return RunOutcome::NoTemporaryFile;
  }
  const OptimizeResult result = steps.Optimize(temp.Path());
  if (result != OptimizeResult::Written) {
    temp.Remove();  // before any box: nothing of the run is left behind while it is up
    if (result == OptimizeResult::Aborted) return RunOutcome::Aborted;
    steps.ReportFailure();
    return RunOutcome::Failed;
  }
  // The size must be read while the temporary file still exists; only its low 32 bits are kept.
  const uint32_t after = uint32_t(uint64_t(QFileInfo(temp.Path()).size()) & 0xFFFFFFFFu);
  const uint32_t before = MeasureDocumentSize(doc, true, request.measureOptions);
  const ResultChoice choice = steps.ShowResult(before, after, temp.Path(), request.offerAnotherTry);
  // The file has to last through ShowResult, which is given its path. The second editor opens the
  // saved copy instead, so removal can come first.
  temp.Remove();
  switch (choice.kind) {
    case ResultChoice::Saved:
      if (choice.openAnother) steps.StartSecondEditor(choice.savedPath);
      return RunOutcome::Saved;
    case ResultChoice::AnotherTry: steps.PostAnotherTry(); return RunOutcome::AnotherTry;
    case ResultChoice::Dropped: break;
  }
  return RunOutcome::Dropped;
}

void SetProgramStarter(ProgramStarter starter) { Starter() = std::move(starter); }

bool StartProgram(const QString& program, const QStringList& arguments) {
  return Starter() ? Starter()(program, arguments) : platform::StartProgram(program, arguments);
}

}  // namespace optimize
