// The frame commands as the user runs them: the command reaches the window (as the context
// menu's entry or the key sends it), the document changes, the list is refilled, and the
// events run until the window has repainted; then Undo the same way. Median of N runs each.
// Insert Frames from File reads files made from FILE's own frames first (a GIF of one frame,
// one of ten, a PNG of one composed frame), picked as the file dialog would hand them over.
//   bench_frame_commands FILE [--runs N]
#include "libs/dialogs/modal.h"
#include "libs/platform/win_types.h"
#include "libs/settings/settings_store.h"
#include "quillet/app/ui/editor_dlg.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/frame_edits.h"
#include "quillet/document/save_options.h"
#include "quillet/image/ui/image_edit_wnd.h"
#include "quillet/optimize/frame_png.h"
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

// The file dialog of Insert Frames from File, answered with the run's file; any box is a
// failure of the run.
class PickFile : public dialogs::ModalUi {
 public:
  QString path;
  bool localPalettes = false;
  int boxes = 0;
  int MessageBox(QWidget*, const QString& text, const QString&, unsigned) override {
    std::fprintf(stderr, "box: %s\n", qPrintable(text));
    ++boxes;
    return win::IDOK;
  }
  std::optional<dialogs::FileDialogResult> FileDialog(const dialogs::FileDialogRequest&) override {
    return dialogs::FileDialogResult{.path = path, .checkBoxState = localPalettes};
  }
  std::optional<uint32_t> ChooseColor(QWidget*, uint32_t) override { return {}; }
  bool ChooseFont(QWidget*, dialogs::FontChoice&) override { return false; }
};

// FILE's frames from `first` on, `count` of them, saved as a GIF of their own.
bool WriteFramesAsGif(const QString& file, int first, int count, const QString& out) {
  CAGDoc doc;
  if (!doc.OnOpenDocument(file)) return false;
  const int frames = doc.GetFrameCount();
  std::vector<document::FrameRange> gone;
  if (first > 0) gone.push_back({0, first - 1});
  if (first + count < frames) gone.push_back({first + count, frames - 1});
  if (!gone.empty() && !DeleteFrames(doc, gone, 0).edit) return false;
  doc.SetQuietSave(true);
  return bool(doc.OnSaveDocument(out, document::DocSaveOptions{}));
}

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

  const QString oneGif = dir.filePath("one.gif"), tenGifs = dir.filePath("ten.gif");
  const QString pngFolder = dir.filePath("png");
  if (!WriteFramesAsGif(args[1], frames / 2, 1, oneGif) || !WriteFramesAsGif(args[1], frames / 2, 10, tenGifs) ||
      !optimize::ExportFramesAsPng(*dialog.Document(), {.folder = pngFolder,
                                                        .pixels = optimize::FramePixels::kComposed,
                                                        .frames = document::FrameRange{frames / 2, frames / 2}})) {
    std::fprintf(stderr, "cannot write the files to insert\n");
    return 1;
  }
  const QString png = pngFolder + "/" + optimize::FramePngName(frames / 2, frames);
  PickFile picker;
  dialogs::SetModalUi(&picker);

  struct Command {
    const char* name;
    int id;
    int startFrame;
    int added;           // frames the command adds (-1 deletes one, 0 keeps the count)
    QString file = {};   // what Insert Frames from File is given
    bool local = false;  // a PNG with a local palette of its own, rather than the global one
  } const commands[] = {
      {"delete one frame", ID_FRAMES_DELETE, frames / 2, -1},
      {"duplicate one frame", ID_FRAMES_DUPLICATE, frames / 2, 1},
      {"move one frame later", ID_FRAMES_MOVE_LATER, frames / 2, 0},
      {"reverse all frames", ID_FRAMES_REVERSE, frames / 2, 0},
      {"insert 1 GIF frame", ID_FRAMES_INSERT, frames / 2, 1, oneGif},
      {"insert 10 GIF frames", ID_FRAMES_INSERT, frames / 2, 10, tenGifs},
      {"insert 1 PNG, global", ID_FRAMES_INSERT, frames / 2, 1, png, false},
      {"insert 1 PNG, local", ID_FRAMES_INSERT, frames / 2, 1, png, true},
  };
  QElapsedTimer timer;
  for (const Command& c : commands) {
    std::vector<double> doTimes, undoTimes;
    for (int run = 0; run < runs; ++run) {
      dialog.SwitchToFrame(c.startFrame);
      QApplication::processEvents();
      const int paintsBefore = counter.paints;
      picker.path = c.file;
      picker.localPalettes = c.local;
      timer.start();
      dialog.OnCommand(c.id, win::BN_CLICKED);
      QApplication::processEvents();  // the repaint
      doTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
      if (dialog.Document()->GetFrameCount() != frames + c.added || picker.boxes > 0) {
        std::fprintf(stderr, "%s: the command did not change the frames as it should\n", c.name);
        return 1;
      }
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
  dialogs::SetModalUi(nullptr);
  settings::SetRegistryFile(QString());
  return 0;
}
