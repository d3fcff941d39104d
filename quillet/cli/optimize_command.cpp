// quillet-cli optimize IN -o OUT: writes an optimised copy of IN, prints the sizes and
// download times before and after and the mean PSNR of what a viewer sees, and refuses to
// write OUT when the copy would be larger than IN unless --allow-larger is given.
// By default it goes beyond the editor's rules where that writes fewer bytes (our own LZW
// at each frame's smallest code size, frame choices by real size, no unused background
// entry); --editor-rules writes exactly what the editor's wizard writes. --compatible keeps
// the dictionary away from full for decoders that mishandle it; --effort 3 searches harder;
// --lossy[=N] lets the LZW codes stand for strings of nearby colours.
// The editor's personal comment is added only with --personal-comment.
// Several files at once: `optimize FILE... --out-dir DIR` or `--in-place` (each result kept
// only when smaller), on --jobs threads, one line per file and a total. Threads the files
// leave over make each frame's candidate streams side by side (the same bytes).
#include "quillet/cli/cli.h"
#include "quillet/cli/optimize_batch.h"

#include "libs/common/error_slot.h"
#include "libs/files/atomic_file.h"
#include "libs/files/save_target.h"
#include "libs/files/temp_files.h"
#include "libs/platform/paths.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/optimize/composite.h"
#include "quillet/optimize/optimizer.h"
#include "quillet/optimize/result_figures.h"
#include "quillet/resources/quillet_ids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace quillet;

namespace cli {

namespace {

struct Options {
  QStringList inputs;
  QString out, outDir;
  bool inPlace = false;
  int jobs = 0;  // 0: one per processor
  // A frame's candidate streams made side by side on this many threads: what a batch's
  // files leave over.
  int trialThreads = 1;
  bool presets = false, allowLarger = false, personalComment = false, psnr = true, json = false;
  bool editorRules = false, compatible = false;
  int effort = 2;
  int slack = -1;  // -1: the default
  int lossy = 0;   // 0: lossless
  // Changes on top of the default (or stored) presets; -1 = not given.
  int colors = -1, dither = -1, globalPalette = -1, analyze = -1, redundant = -1, comments = -1;
};

text::Expected<Options, QString> Parse(const ParsedArgs& args) {
  Options o;
  o.inPlace = args.Has("--in-place");
  const bool batch = o.inPlace || args.Has("--out-dir");
  if (batch && (args.Has("-o") || (o.inPlace && args.Has("--out-dir")))) {
    return text::Unexpected(QStringLiteral("-o, --out-dir and --in-place exclude each other"));
  }
  if (!batch && args.Positional().size() > 1) {
    return text::Unexpected(QStringLiteral("several files are written with --out-dir DIR or --in-place"));
  }
  if (args.Positional().isEmpty() || (!batch && !args.Has("-o"))) {
    return text::Unexpected(
        QStringLiteral("usage: quillet-cli optimize IN -o OUT|- [OPTIONS] (see quillet-cli optimize --help)"));
  }
  if (batch && args.Has("--json")) {
    return text::Unexpected(QStringLiteral("--json prints the figures of one file; a batch prints one line per file"));
  }
  o.inputs = args.Positional();
  if (args.Has("-o")) o.out = OutputPath(args.Value("-o"));
  struct Number {
    const char* name;
    int low, high;
    int* field;  // keeps its default when the option is not given
  };
  for (const Number& n : {Number{"--colors", 2, 256, &o.colors}, Number{"--effort", 1, 3, &o.effort},
                          Number{"--slack", 0, 3 * 255 * 255, &o.slack}, Number{"--jobs", 1, 1024, &o.jobs}}) {
    const text::Expected<int, QString> given = NumberOption(args, n.name, n.low, n.high, *n.field);
    if (!given) return text::Unexpected(given.error());
    *n.field = *given;
  }
  if (args.Has("--lossy")) {
    o.lossy = optimize::OptimizerOptions::kDefaultLossy;  // --lossy alone
    if (!args.Value("--lossy").isEmpty()) {
      const text::Expected<int, QString> lossy =
          NumberOption(args, "--lossy", 0, optimize::OptimizerOptions::kMaxLossy, o.lossy);
      if (!lossy) return text::Unexpected(lossy.error());
      o.lossy = *lossy;
    }
  }
  if (args.Has("--colors")) o.globalPalette = 1;
  if (args.Has("--dither")) o.dither = 1;
  if (args.Has("--no-global-palette")) o.globalPalette = 0;
  if (args.Has("--no-analyze")) o.analyze = 0;
  if (args.Has("--keep-redundant")) o.redundant = 0;
  if (args.Has("--keep-comments")) o.comments = 1;
  o.presets = args.Has("--presets");
  o.allowLarger = args.Has("--allow-larger");
  o.personalComment = args.Has("--personal-comment");  // --no-personal-comment: the default
  o.editorRules = args.Has("--editor-rules");
  o.compatible = args.Has("--compatible");
  o.psnr = !args.Has("--no-psnr");
  o.json = args.Has("--json");
  // Messages name the files in full, whatever folder the command ran in.
  for (QString& in : o.inputs) in = platform::AbsolutePath(in);
  if (!o.out.isEmpty()) o.out = platform::AbsolutePath(o.out);
  if (args.Has("--out-dir")) {
    o.outDir = platform::AbsolutePath(args.Value("--out-dir"));
    if (!QFileInfo(o.outDir).isDir()) {
      return text::Unexpected(QStringLiteral("--out-dir '%1' is not a folder").arg(o.outDir));
    }
  }
  if (o.editorRules && args.Has("--lossy")) {
    return text::Unexpected(
        QStringLiteral("--lossy and --editor-rules exclude each other (the editor's wizard writes lossless LZW)"));
  }
  if (args.Has("--colors") && args.Has("--no-global-palette")) {
    return text::Unexpected(QStringLiteral("--colors and --no-global-palette exclude each other"));
  }
  return o;
}

optimize::OptimizationPresets MakePresets(const Options& o) {
  optimize::OptimizationPresets p;
  if (o.presets) optimize::LoadOptimizationPresets(p);
  auto apply = [](int32_t& field, int value) {
    if (value >= 0) field = value;
  };
  apply(p.globalPalette, o.globalPalette);
  apply(p.colors, o.colors);
  apply(p.dither, o.dither);
  apply(p.analyzeColors, o.analyze);
  apply(p.removeRedundant, o.redundant);
  apply(p.keepComments, o.comments);
  return p;
}

optimize::OptimizerOptions MakeEngineOptions(const Options& o) {
  optimize::OptimizerOptions e = o.editorRules ? optimize::OptimizerOptions{} : optimize::OptimizerOptions::Smallest();
  e.compatible = o.compatible && e.ownEncoder;
  e.effort = o.effort;
  if (o.slack >= 0) e.mappingSlack = o.slack;
  e.lossy = o.lossy;
  e.trialThreads = o.trialThreads;
  return e;
}

// The mean PSNR as a number (-1 when not measured) and as the text form prints it.
struct PsnrResult {
  double value = -1;
  QString text;
};

PsnrResult MeanPsnr(const CAGDoc& doc, const QByteArray& out, uint32_t background) {
  const text::Expected<optimize::CompositeInput, QString> written = optimize::LoadCompositeInputFromBytes(out, true);
  if (!written) return {-1, base::LoadMessageText(IDS_NOT_AVAILABLE)};
  const double psnr = optimize::MeanPsnr(optimize::CompositeInputFromDocument(doc), *written, background);
  if (psnr == optimize::kTooLarge)
    return {-1, base::LoadMessageText(IDS_NOT_AVAILABLE) + QStringLiteral(" (the frames cover too large a screen)")};
  if (psnr < 0) return {-1, base::LoadMessageText(IDS_NOT_AVAILABLE)};
  return {psnr, psnr >= 99.0 ? QStringLiteral("identical") : QStringLiteral("%1 dB").arg(psnr, 0, 'f', 2)};
}

void PrintFiguresJson(QTextStream& to, uint32_t before, uint32_t after, const optimize::ResultFigures& f, double psnr,
                      const QString& psnrText) {
  QJsonObject o{{"bytesBefore", qint64(before)},
                {"bytesAfter", qint64(after)},
                {"bytesSaved", qint64(before) - qint64(after)},
                {"secondsBefore", optimize::DownloadSeconds(before)},
                {"secondsAfter", optimize::DownloadSeconds(after)},
                {"percentage", f.percentage},
                {"larger", f.larger}};
  // A number when it was measured; "identical" as the text form says it, else null.
  if (psnr >= 99.0) o["psnr"] = QStringLiteral("identical");
  else if (psnr >= 0) o["psnr"] = psnr;
  else o["psnr"] = QJsonValue::Null;
  if (psnr < 0 && !psnrText.isEmpty()) o["psnrNote"] = psnrText;
  to << QJsonDocument(o).toJson(QJsonDocument::Indented);
  to.flush();
}

void PrintFigures(QTextStream& to, const optimize::ResultFigures& f, const QString& psnr) {
  to << "Before optimization: " << f.sizeBefore << "  (" << f.timeBefore << ")\n"
     << "After optimization:  " << f.sizeAfter << "  (" << f.timeAfter << ")\n"
     << "Saving:              " << f.saving << "  (" << f.timeSaved << ")\n"
     << "Percentage:          " << f.percentage << "\n"
     << "Download time is calculated based on 28.8 KBPS\n"
     << "Mean PSNR:           " << psnr << "\n";
  to.flush();
}

uint32_t BackgroundColor(const CAGDoc& doc) {
  platform::PALETTEENTRY e{};
  doc.GetHeader()->GetColors(doc.GetHeader()->Background(), 1, &e);
  return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
}

// One file optimised in memory, before anything is written.
struct Optimized {
  QByteArray bytes;
  uint32_t before = 0, after = 0;
  optimize::ResultFigures figures;
  PsnrResult psnr;
};

// Opens and optimises `in`; false with the message printed on io.err.
bool OptimizeFile(const Options& o, const QString& in, const document::DocSaveOptions& saveOptions, Io& io,
                  Optimized* r) {
  CAGDoc doc;
  // Nothing here edits the frames: those of a large animation stay packed, and the engine
  // and the PSNR restore one or two at a time (it then takes about its file's size). Below
  // a few megabytes, packing would cost more time than the memory it saves is worth.
  constexpr int64_t kPackFromPixels = int64_t(8) << 20;
  doc.SetPackedFrames(kPackFromPixels);
  if (!OpenDocument(doc, in, io)) return false;
  common::c32ClearDLLErrInfo();
  if (!optimize::OptimizeToMemory(doc, MakePresets(o), saveOptions.personal, r->bytes, MakeEngineOptions(o))) {
    const QString reason = common::c32GetDLLErrInfo().text;
    PrintError(io, base::LoadMessageText(IDS_CANNOT_FINISH_OPTIMIZATION) +
                       (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason));
    return false;
  }
  r->before = optimize::MeasureDocumentSize(doc, true, saveOptions);
  r->after = uint32_t(r->bytes.size());
  r->figures = optimize::ComputeResultFigures(r->before, r->after);
  // The PSNR decodes the result and composites both animations: batch runs can skip it.
  r->psnr =
      o.psnr ? MeanPsnr(doc, r->bytes, BackgroundColor(doc)) : PsnrResult{-1, base::LoadMessageText(IDS_NOT_AVAILABLE)};
  return true;
}

bool WriteResult(const QString& path, const QByteArray& bytes, Io& io) {
  const files::FileResult written = files::WriteFileAtomically(path, bytes.constData(), size_t(bytes.size()));
  if (written) return true;
  PrintError(io, common::FormatText(base::LoadMessageText(IDS_CANNOT_SAVE), {path}) + QLatin1Char(' ') +
                     written.error().reason + QLatin1Char('.'));
  return false;
}

// The editor's settings add the personal comment to every file it writes; a batch run
// adds no bytes the user did not ask for.
document::DocSaveOptions MakeSaveOptions(const Options& o) {
  document::DocSaveOptions saveOptions = document::SaveOptionsFrom(base::Settings());
  if (!o.personalComment) saveOptions.personal.write = false;
  return saveOptions;
}

int RunOne(const Options& o, Io& io) {
  const QString& in = o.inputs.front();
  // The optimised file stays in memory until it is kept: a run that fails or is killed
  // leaves nothing behind in the temporary folder.
  Optimized r;
  if (!OptimizeFile(o, in, MakeSaveOptions(o), io, &r)) return kExitFailed;
  // With the file on standard output the figures go to the error stream.
  const bool toStdout = o.out == QLatin1String(files::kStandardOutputPath);
  QTextStream& figuresTo = toStdout ? io.err : io.out;
  if (o.json) PrintFiguresJson(figuresTo, r.before, r.after, r.figures, r.psnr.value, o.psnr ? r.psnr.text : QString());
  else PrintFigures(figuresTo, r.figures, r.psnr.text);
  if (r.figures.larger && !o.allowLarger) {
    PrintError(io, QStringLiteral("the optimised file is larger than '%1'; '%2' was not written "
                                  "(--allow-larger writes it anyway)")
                       .arg(in, o.out));
    return kExitFailed;
  }
  return WriteResult(o.out, r.bytes, io) ? kExitOk : kExitFailed;
}

// The message lines a file's work printed, as one line after its name.
QString Messages(const QString& printed) {
  QString text = printed.simplified();
  text.replace(QStringLiteral("quillet-cli: "), QString());
  return text;
}

// One file of a batch, on a worker thread: its messages are kept for its own line.
BatchItem BatchFile(const Options& o, const QString& in, const QString& out,
                    const document::DocSaveOptions& saveOptions) {
  QString printed;
  QTextStream stream(&printed);
  Io local{stream, stream};
  CMessageCapture capture(local);
  BatchItem item;
  item.failed = true;
  Optimized r;
  auto failed = [&] {
    stream.flush();
    item.line = in + QStringLiteral(": failed: ") + Messages(printed);
    return item;
  };
  if (!OptimizeFile(o, in, saveOptions, local, &r)) return failed();
  const QString sizes =
      ThousandsText(r.before) + QStringLiteral(" -> ") + ThousandsText(r.after) + QStringLiteral(" bytes");
  const QString psnr = o.psnr ? QStringLiteral(", PSNR ") + r.psnr.text : QString();
  if (o.inPlace && r.after >= r.before) {
    // Nothing to gain: the file stays as it is, and so does the total.
    item.failed = false;
    item.before = item.after = r.before;
    item.line = in + QStringLiteral(": ") + sizes + QStringLiteral(", kept as it is (not smaller)");
    return item;
  }
  if (!o.inPlace && r.figures.larger && !o.allowLarger) {
    PrintError(local,
               QStringLiteral("the optimised file is larger (%1); '%2' was not written (--allow-larger writes it "
                              "anyway)")
                   .arg(sizes, out));
    return failed();
  }
  if (!WriteResult(out, r.bytes, local)) return failed();
  item.failed = false;
  item.before = r.before;
  item.after = r.after;
  item.line = in + (o.inPlace ? QString() : QStringLiteral(" -> ") + out) + QStringLiteral(": ") + sizes + psnr;
  return item;
}

int RunBatch(const Options& o, Io& io) {
  // Each output's path, decided before any work starts; two inputs of one name would
  // write the same file in the output folder: the later ones fail instead.
  QStringList outputs;
  QStringList clashes;
  for (const QString& in : o.inputs) {
    QString out = o.inPlace ? in : QDir(o.outDir).filePath(QFileInfo(in).fileName());
    clashes << (outputs.contains(out) ? out : QString());
    outputs << out;
  }
  const document::DocSaveOptions saveOptions = MakeSaveOptions(o);  // the settings are read once, here
  const auto work = [&](int i) {
    if (!clashes[i].isEmpty()) {
      BatchItem item;
      item.failed = true;
      item.line =
          o.inputs[i] + QStringLiteral(": failed: an earlier file of this batch is written as '%1'").arg(clashes[i]);
      return item;
    }
    return BatchFile(o, o.inputs[i], outputs[i], saveOptions);
  };
  // The largest files start first, so that no thread is left with a large one at the end.
  std::vector<int> bySize(size_t(o.inputs.size()));
  std::vector<qint64> sizes;
  for (const QString& in : o.inputs) sizes.push_back(QFileInfo(in).size());
  for (size_t i = 0; i < bySize.size(); ++i) bySize[i] = int(i);
  std::stable_sort(bySize.begin(), bySize.end(), [&](int a, int b) { return sizes[size_t(a)] > sizes[size_t(b)]; });
  const std::vector<BatchItem> items =
      RunInParallel(int(o.inputs.size()), o.jobs > 0 ? o.jobs : DefaultJobs(), work, io, bySize);
  io.out << BatchTotalLine(items) << "\n";
  io.out.flush();
  const bool anyFailed = std::any_of(items.begin(), items.end(), [](const BatchItem& item) { return item.failed; });
  return anyFailed ? kExitFailed : kExitOk;
}

}  // namespace

int RunOptimize(const ParsedArgs& args, Io& io) {
  text::Expected<Options, QString> parsed = Parse(args);
  if (!parsed) {
    PrintError(io, parsed.error());
    return kExitUsage;
  }
  Options o = std::move(*parsed);
  // Threads the files leave over go to each file's candidate streams (the same bytes).
  const int threads = o.jobs > 0 ? o.jobs : DefaultJobs();
  o.trialThreads = std::max(1, threads / std::clamp(int(o.inputs.size()), 1, threads));
  // Dithering maps the frames to the global optimized palette; without one there is nothing
  // to dither to.
  if (o.dither == 1 && MakePresets(o).globalPalette == 0)
    PrintError(io, QStringLiteral("--dither has no effect without a global optimized palette (--no-global-palette)"));
  return o.inPlace || !o.outDir.isEmpty() ? RunBatch(o, io) : RunOne(o, io);
}

}  // namespace cli
