// The frame commands as the user runs them: the command reaches the window (as the context
// menu's entry or the key sends it), the document changes, the list is refilled, and the
// events run until the window has repainted; then Undo the same way. Median of N runs each.
//   bench_frame_commands FILE [--runs N]
#include "libs/platform/win_types.h"
#include "libs/settings/settings_store.h"
#include "quillet/app/ui/editor_dlg.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace quillet;

namespace {

// Counts the paints of the picture, so that a run that repainted nothing is caught.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: bench_frame_commands FILE [--runs N]\n");
    return 2;
  }
  const int runsAt = args.indexOf("--runs");
  const int runs = runsAt > 0 && runsAt + 1 < args.size() ? std::max(1, args[runsAt + 1].toInt()) : 11;
  QTemporaryDir dir;
  settings::SetRegistryFile(dir.filePath("registry.json"));
  base::ResetSettingsToDefaults();
  InstallQuilletStrings();

  CEditorDlg dialog;
  if (!dialog.Create() || !dialog.ShowFile(args[1])) {
    std::fprintf(stderr, "cannot open %s\n", qPrintable(args[1]));
    return 1;
  }
  dialog.show();
  QApplication::processEvents();
  PaintCounter counter;
  dialog.ImageWindow()->viewport()->installEventFilter(&counter);
  const int frames = dialog.Document()->GetFrameCount();
  std::printf("%s: %d frames\n", qPrintable(args[1]), frames);

  struct Command {
    const char* name;
    int id;
    int startFrame;
  } const commands[] = {
      {"delete one frame", ID_FRAMES_DELETE, frames / 2},
      {"duplicate one frame", ID_FRAMES_DUPLICATE, frames / 2},
      {"move one frame later", ID_FRAMES_MOVE_LATER, frames / 2},
      {"reverse all frames", ID_FRAMES_REVERSE, frames / 2},
  };
  QElapsedTimer timer;
  for (const Command& c : commands) {
    std::vector<double> doTimes, undoTimes;
    for (int run = 0; run < runs; ++run) {
      dialog.SwitchToFrame(c.startFrame);
      QApplication::processEvents();
      const int paintsBefore = counter.paints;
      timer.start();
      dialog.OnCommand(c.id, win::BN_CLICKED);
      QApplication::processEvents();  // the repaint
      doTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
      timer.start();
      dialog.OnCommand(ID_UNDO, win::BN_CLICKED);
      QApplication::processEvents();
      undoTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
      if (counter.paints == paintsBefore || dialog.Document()->GetFrameCount() != frames) {
        std::fprintf(stderr, "%s: the window was not repainted or the undo did not restore the frames\n", c.name);
        return 1;
      }
    }
    std::printf("%-22s %8.2f ms   undo %8.2f ms   (median of %d)\n", c.name, Median(doTimes), Median(undoTimes), runs);
  }
  dialog.Document()->SetModifiedFlag(false);
  settings::SetRegistryFile(QString());
  return 0;
}
