// bench_preview play FILE [STOPPED.png PLAYING.png]
//   Plays one pass of FILE in the Preview dialog at the file's own delays and prints the
//   mean and worst lateness of the frames against their due times (from the start of the
//   pass), the drift of the last frame, and the processor time of the process over the pass
//   as a share of one core. With the two picture paths it also saves the dialog stopped on
//   its middle frame and while playing (half-way through the pass).
// bench_preview open FILE [RUNS]
//   Median time to open the dialog on FILE (read, laid out, first picture painted) against
//   the time the document itself takes to open the same file.
#include "libs/common/ui/zeph_icon_btn.h"
#include "libs/platform/win_types.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/preview/ui/preview_dlg.h"
#include "quillet/preview/ui/preview_view.h"
#include "quillet/resources/images/bitmaps.h"
#include "quillet/resources/string_table.h"

#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStyleFactory>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int Play(const QString& path, const QString& stoppedPng, const QString& playingPng) {
  CPreviewDlg dlg(path, int(QFileInfo(path).size()));
  if (!dlg.Create()) return 1;
  QApplication::processEvents();
  const int count = dlg.File().FrameCount();
  if (!stoppedPng.isEmpty()) {
    dlg.Notify(ID_PREVIEW_LAST, win::BN_CLICKED);
    for (int k = count - 1; k > count / 2; --k) dlg.Notify(ID_PREVIEW_PREVIOUS, win::BN_CLICKED);
    dlg.grab().save(stoppedPng);
    dlg.Notify(ID_PREVIEW_FIRST, win::BN_CLICKED);
  }
  std::vector<double> lateness;  // ms
  QElapsedTimer clock;
  uint32_t firstDue = 0;
  double cpuStart = 0;
  dlg.SetFrameShownHook([&](int k, uint32_t due, uint32_t) {
    if (lateness.empty()) {
      clock.start();
      firstDue = due;
      cpuStart = CpuSeconds();
    }
    lateness.push_back(double(clock.nsecsElapsed()) / 1e6 - double(due - firstDue));
    if (k == count / 2 && !playingPng.isEmpty()) dlg.grab().save(playingPng);
    if (k == count - 1) dlg.Notify(ID_PREVIEW_STOP, win::BN_CLICKED);
  });
  dlg.Notify(ID_PREVIEW_PLAY, win::BN_CLICKED);
  const double wall = double(clock.nsecsElapsed()) / 1e9, cpu = CpuSeconds() - cpuStart;
  if (lateness.empty()) return 1;
  double sum = 0, worst = 0;
  for (double l : lateness) {
    sum += l;
    worst = std::max(worst, l);
  }
  std::printf(
      "%s: %d frames, pass %.2f s, lateness mean %.2f ms, worst %.2f ms, last frame %.2f ms; cpu %.1f%% of one core\n",
      qPrintable(QFileInfo(path).fileName()), count, wall, sum / double(lateness.size()), worst, lateness.back(),
      100.0 * cpu / wall);
  return 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int Open(const QString& path, int runs) {
  std::vector<double> dialog, document;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer t;
    t.start();
    {
      CAGDoc doc;
      if (!doc.OnOpenDocument(path)) return 1;
    }
    document.push_back(double(t.nsecsElapsed()) / 1e6);
    t.start();
    {
      CPreviewDlg dlg(path, int(QFileInfo(path).size()));
      if (!dlg.Create()) return 1;
      dlg.View()->viewport()->repaint();  // the first picture
    }
    dialog.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  const double d = Median(dialog), o = Median(document);
  std::printf("%s: dialog open %.1f ms, document open %.1f ms, ratio %.2f (median of %d)\n",
              qPrintable(QFileInfo(path).fileName()), d, o, d / o, runs);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  InstallQuilletStrings();
  common::SetIconBitmapLoader(&LoadBitmapResource);
  base::ResetSettingsToDefaults();
  const QStringList args = app.arguments();
  if (args.size() >= 3 && args[1] == "play") return Play(args[2], args.value(3), args.value(4));
  if (args.size() >= 3 && args[1] == "open") return Open(args[2], args.size() > 3 ? args[3].toInt() : 5);
  std::fprintf(stderr, "usage: bench_preview play FILE [STOPPED.png PLAYING.png] | open FILE [RUNS]\n");
  return 2;
}
