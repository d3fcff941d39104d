// The optimiser as the editor runs it (inside its progress dialog, letting events through
// every step) against the engine alone (as quillet-cli runs it), on the same file with the
// default presets. With --old-pump the steps wait 10 ms in the event loop instead, as the
// progress dialog once did, for the before figure.
//   bench_editor_run FILE [--runs N] [--old-pump]
#include "quillet/base/helpers.h"
#include "quillet/document/ag_doc.h"
#include "quillet/optimize/optimizer.h"
#include "quillet/optimize_run/ui/progress_dlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The earlier progress step: a 10 ms pump per frame.
class COldPumpSink : public optimize::IProgressSink {
 public:
  void BeginStage(int, int range) override { m_bar.Begin(range); }
  bool StepOrAbort() override {
    m_bar.Step();
    return base::PumpFor(10, false) == 0;
  }
  void CompleteStage() override { m_bar.Complete(); }

 private:
  optimize::CStageProgress m_bar;
};

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: bench_editor_run FILE [--runs N] [--old-pump]\n");
    return 2;
  }
  const int runsAt = args.indexOf("--runs");
  const int runs = runsAt > 0 && runsAt + 1 < args.size() ? args[runsAt + 1].toInt() : 3;
  const bool oldPump = args.contains("--old-pump");
  CAGDoc doc;
  if (!doc.OnOpenDocument(args[1])) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(args[1]));
    return 1;
  }
  QTemporaryDir dir;
  const QString out = dir.filePath("out.gif");
  const optimize::OptimizationPresets presets;
  const document::PersonalCommentOption personal;
  double engineMs = 1e30, editorMs = 1e30;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer t;
    t.start();
    if (!optimize::OptimizeToFile(doc, presets, out, personal)) return 1;
    engineMs = std::min(engineMs, double(t.nsecsElapsed()) / 1e6);
    t.restart();
    bool ok = false;
    if (oldPump) {
      COldPumpSink sink;
      optimize::SetProgressSlot(&sink);
      ok = optimize::OptimizeToFile(doc, presets, out, personal);
      optimize::SetProgressSlot(nullptr);
    } else {
      CProgressDlg progress(doc, presets, out, personal, nullptr);
      progress.DoModal();
      ok = progress.Result();
    }
    if (!ok) return 1;
    editorMs = std::min(editorMs, double(t.nsecsElapsed()) / 1e6);
  }
  std::printf("%s: engine %.1f ms, %s %.1f ms, ratio %.3f\n", qPrintable(args[1].section('/', -1)), engineMs,
              oldPump ? "10 ms pump" : "editor run", editorMs, editorMs / engineMs);
  return 0;
}
