// Opening and saving through the document against bare giflib (DGifSlurp / EGifSpew) on the
// same files, in one binary. Files: the three largest animations of $QUILLET_CORPUS/real,
// or the paths given after the benchmark flags. Output goes to $BENCH_OUT_DIR (default /tmp).
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/resources/string_table.h"

#include <benchmark/benchmark.h>

#include <gif_lib.h>
#include <QDir>
#include <QFileInfo>

namespace {

const char* kDefaultFiles[] = {"imagegif-sample_big.gif", "wuffs-gifplayer-muybridge.gif", "pillow-iss634.gif"};

// The process id keeps two runs at once from writing the same file; the name keeps the outputs of
// DocSave and GiflibSave apart within one run.
QString OutPath(const char* name) {
  const QString dir = qEnvironmentVariable("BENCH_OUT_DIR", QStringLiteral("/tmp"));
  return QDir(dir).filePath(QStringLiteral("quillet-bench-%1-%2.gif").arg(getpid()).arg(name));
}

// Null stands for either failure, a file that does not open or one that does not decode, whose
// handle is closed first. A non-null result belongs to the caller, which has to pass it to
// DGifCloseFile.
GifFileType* Slurp(const QString& path) {
  int err = 0;
  GifFileType* gif = DGifOpenFileName(path.toUtf8().constData(), &err);
  if (gif && DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &err);
    return nullptr;
  }
  return gif;
}

// The document is made and destroyed inside the loop, so its teardown is timed with the open, just
// as GiflibOpen times DGifCloseFile.
void DocOpen(benchmark::State& state, QString path) {
  for (auto _ : state) {
    CAGDoc doc;
    if (!doc.OnOpenDocument(path)) state.SkipWithError("open failed");
    benchmark::DoNotOptimize(doc.GetFrameCount());
  }
}

void GiflibOpen(benchmark::State& state, QString path) {
  for (auto _ : state) {
    GifFileType* gif = Slurp(path);
    if (!gif) state.SkipWithError("slurp failed");
    benchmark::DoNotOptimize(gif->ImageCount);
    int err = 0;
    DGifCloseFile(gif, &err);
  }
}

// One open outside the loop serves every round. Only the save and the building of its options are
// timed, and each round writes to the same path.
void DocSave(benchmark::State& state, QString path) {
  CAGDoc doc;
  if (!doc.OnOpenDocument(path)) return state.SkipWithError("open failed");
  doc.SetQuietSave(true);
  const QString out = OutPath("doc");
  for (auto _ : state) {
    if (!doc.OnSaveDocument(out, document::SaveOptionsFrom(base::Settings()))) state.SkipWithError("save failed");
  }
  // Read before the file is removed: the size the last round left, to compare with giflib's.
  state.counters["bytes"] = double(QFileInfo(out).size());
  QFile::remove(out);
}

// EGifSpew consumes its input, so each round hands it a fresh slurp (not timed).
void GiflibSave(benchmark::State& state, QString path) {
  const QString out = OutPath("giflib");
  for (auto _ : state) {
    state.PauseTiming();
    GifFileType* in = Slurp(path);
    int err = 0;
    GifFileType* gif = EGifOpenFileName(out.toUtf8().constData(), false, &err);
    if (!in || !gif) return state.SkipWithError("setup failed");
    gif->SWidth = in->SWidth;
    gif->SHeight = in->SHeight;
    gif->SColorResolution = in->SColorResolution;
    gif->SBackGroundColor = in->SBackGroundColor;
    // The swaps hand over pointers, not pixels. A fresh output handle holds nulls and zero counts,
    // so `in` ends up with nothing that closing it could free from under EGifSpew.
    std::swap(gif->SColorMap, in->SColorMap);
    std::swap(gif->ImageCount, in->ImageCount);
    std::swap(gif->SavedImages, in->SavedImages);
    std::swap(gif->ExtensionBlockCount, in->ExtensionBlockCount);
    std::swap(gif->ExtensionBlocks, in->ExtensionBlocks);
    DGifCloseFile(in, &err);
    state.ResumeTiming();
    if (EGifSpew(gif) != GIF_OK) state.SkipWithError("spew failed");
  }
  state.counters["bytes"] = double(QFileInfo(out).size());
  QFile::remove(out);
}

}  // namespace

int main(int argc, char** argv) {
  // Takes the benchmark flags out of argc and argv, so it has to run before what remains is read
  // as paths.
  benchmark::Initialize(&argc, argv);
  quillet::InstallQuilletStrings();
  // DocSave builds its save options from these settings, so they are put in place before the
  // benchmarks run.
  base::ResetSettingsToDefaults();
  QStringList files;
  for (int i = 1; i < argc; ++i) files << QString::fromLocal8Bit(argv[i]);
  const QString corpus = qEnvironmentVariable("QUILLET_CORPUS");
  if (files.isEmpty() && !corpus.isEmpty()) {
    for (const char* name : kDefaultFiles) files << QDir(corpus).filePath(QStringLiteral("real/") + name);
  }
  if (files.isEmpty()) {
    fprintf(stderr, "set QUILLET_CORPUS or name GIF files\n");
    return 2;
  }
  // Four benchmarks per file; the prefix lets a filter such as open/ pick both readers.
  for (const QString& f : files) {
    const std::string name = QFileInfo(f).fileName().toStdString();
    benchmark::RegisterBenchmark(("open/document/" + name).c_str(), DocOpen, f)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("open/giflib/" + name).c_str(), GiflibOpen, f)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("save/document/" + name).c_str(), DocSave, f)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("save/giflib/" + name).c_str(), GiflibSave, f)->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
