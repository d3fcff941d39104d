#pragma once
// One optimisation of the open document as the editor runs it, without its windows: the
// temporary output file (held while the run uses it, so an editor started meanwhile leaves
// it alone), the engine under a progress display, the result shown, the second editor or
// another try afterwards, and the temporary file removed on every way out, as soon as it is
// of no more use.
// The windows come in through IRunSteps, so the order of things is tested headless.
#include "quillet/document/save_options.h"
#include "quillet/optimize/optimization_presets.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

class CAGDoc;

namespace optimize {

// The bar of one progress stage. The engine's stage ranges are guesses: a stage that needs
// more steps grows its range by half each time the step reaches it, so the bar never
// sticks at full.
class CStageProgress {
 public:
  void Begin(int range);  // bar at 0 of 0..range, step 1
  // One step; true when the range grew (the bar takes Range() and moves to the step first).
  bool Step();
  void Complete();  // the bar filled
  int Range() const { return m_range; }
  int Value() const { return m_value; }  // the bar's position
  int CurrentStep() const { return m_step; }

 private:
  int m_range = 0, m_value = 0, m_step = 0;
};

// How the result dialog ended.
struct ResultChoice {
  enum Kind { Dropped, Saved, AnotherTry } kind = Dropped;
  QString savedPath;         // Saved: where the copy went
  bool openAnother = false;  // Saved: open it in a second editor
};

// How the engine's part of a run ended.
enum class OptimizeResult { Written, Failed, Aborted };

// The windows of a run.
class IRunSteps {
 public:
  virtual ~IRunSteps() = default;
  // Runs the engine to `path` with the progress display; Aborted when the user stopped it.
  virtual OptimizeResult Optimize(const QString& path) = 0;
  // Tells the user the run failed (an abort is the user's own choice and is not reported).
  virtual void ReportFailure() = 0;
  virtual ResultChoice ShowResult(uint32_t before, uint32_t after, const QString& path, bool offerAnotherTry) = 0;
  // Starts a second editor on `path` (the user's chosen copy).
  virtual void StartSecondEditor(const QString& path) = 0;
  // Asks the main window to open the wizard again.
  virtual void PostAnotherTry() = 0;
};

struct RunRequest {
  bool offerAnotherTry = false;
  document::DocSaveOptions measureOptions;  // the quiet save that measures an unsaved document
  QString saveDir;                // the save folder, the temporary file's second choice (TemporaryFolder)
};

enum class RunOutcome { NoTemporaryFile, Failed, Aborted, Dropped, Saved, AnotherTry };

RunOutcome RunOptimization(CAGDoc& doc, const RunRequest& request, IRunSteps& steps);

// Starting a program with no shell: `program` with `arguments`. Tests record the start
// instead; empty restores platform::StartProgram.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
void SetProgramStarter(ProgramStarter starter);
bool StartProgram(const QString& program, const QStringList& arguments);

}  // namespace optimize
