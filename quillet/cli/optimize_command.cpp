// quillet-cli optimize IN -o OUT: writes an optimised copy of IN, prints the sizes and
// download times before and after and the mean PSNR of what a viewer sees, and refuses to
// write OUT when the copy would be larger than IN unless --allow-larger is given.
// By default it goes beyond the editor's rules where that writes fewer bytes (our own LZW
// at each frame's smallest code size, frame choices by real size, no unused background
// entry); --editor-rules writes exactly what the editor's wizard writes. --compatible keeps
// the dictionary away from full for decoders that mishandle it; --effort 3 searches harder.
// The editor's personal comment is added only with --personal-comment.
// Several files at once: `optimize FILE... --out-dir DIR` or `--in-place` (each result kept
// only when smaller), on --jobs threads, one line per file and a total.
#include "quillet/cli/optimize_command.h"

#include "quillet/cli/optimize_batch.h"

#include "libs/common/error_slot.h"
#include "libs/files/atomic_file.h"
#include "libs/files/save_target.h"
#include "libs/platform/paths.h"
#include "libs/files/temp_files.h"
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

#include <algorithm>

using namespace quillet;

namespace cli {

namespace {

const char kArguments[] =
    "IN -o OUT|- | FILE... --out-dir DIR | FILE... --in-place  [--jobs N] [--colors N] [--dither] [--no-global-palette] [--no-analyze] [--keep-redundant] "
    "[--keep-comments] [--presets] [--allow-larger] [--personal-comment] [--no-psnr] [--editor-rules] "
    "[--compatible] [--effort 1|2|3] [--slack N] [--force]";
struct Options {
  QStringList inputs;
  QString out, outDir;
  bool inPlace = false;
  int jobs = 0;  // 0: one per processor
  bool presets = false, allowLarger = false, personalComment = false, psnr = true;
  bool editorRules = false, compatible = false;
  int effort = 2;
  int slack = -1;  // -1: the default
  // Changes on top of the default (or stored) presets; -1 = not given.
  int colors = -1, dither = -1, globalPalette = -1, analyze = -1, redundant = -1, comments = -1;
};

bool Parse(const QStringList& args, Options& o, QString* error) {
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("-o") && i + 1 < args.size()) {
      o.out = OutputPath(args[++i]);
    } else if (a == QLatin1String("--colors") && i + 1 < args.size()) {
      bool ok = false;
      o.colors = args[++i].toInt(&ok);
      if (!ok || o.colors < 2 || o.colors > 256) {
        *error = QStringLiteral("--colors takes a number from 2 to 256, not '%1'").arg(args[i]);
        return false;
      }
      o.globalPalette = 1;
    } else if (a == QLatin1String("--dither")) {
      o.dither = 1;
    } else if (a == QLatin1String("--no-global-palette")) {
      o.globalPalette = 0;
    } else if (a == QLatin1String("--no-analyze")) {
      o.analyze = 0;
    } else if (a == QLatin1String("--keep-redundant")) {
      o.redundant = 0;
    } else if (a == QLatin1String("--keep-comments")) {
      o.comments = 1;
    } else if (a == QLatin1String("--presets")) {
      o.presets = true;
    } else if (a == QLatin1String("--allow-larger")) {
      o.allowLarger = true;
    } else if (a == QLatin1String("--personal-comment")) {
      o.personalComment = true;
    } else if (a == QLatin1String("--no-personal-comment")) {
      o.personalComment = false;  // the default; kept for older scripts
    } else if (a == QLatin1String("--editor-rules")) {
      o.editorRules = true;
    } else if (a == QLatin1String("--compatible")) {
      o.compatible = true;
    } else if (a == QLatin1String("--slack") && i + 1 < args.size()) {
      bool ok = false;
      o.slack = args[++i].toInt(&ok);
      if (!ok || o.slack < 0 || o.slack > 3 * 255 * 255) {
        *error = QStringLiteral("--slack takes a squared colour distance from 0 to 195075, not '%1'").arg(args[i]);
        return false;
      }
    } else if (a == QLatin1String("--effort") && i + 1 < args.size()) {
      bool ok = false;
      o.effort = args[++i].toInt(&ok);
      if (!ok || o.effort < 1 || o.effort > 3) {
        *error = QStringLiteral("--effort takes 1, 2 or 3, not '%1'").arg(args[i]);
        return false;
      }
    } else if (a == QLatin1String("--no-psnr")) {
      o.psnr = false;
    } else if (a == QLatin1String("--out-dir") && i + 1 < args.size()) {
      o.outDir = args[++i];
    } else if (a == QLatin1String("--in-place")) {
      o.inPlace = true;
    } else if (a == QLatin1String("--jobs") && i + 1 < args.size()) {
      bool ok = false;
      o.jobs = args[++i].toInt(&ok);
      if (!ok || o.jobs < 1 || o.jobs > 1024) {
        *error = QStringLiteral("--jobs takes a number from 1 to 1024, not '%1'").arg(args[i]);
        return false;
      }
    } else if (!a.startsWith(QLatin1Char('-'))) {
      o.inputs << a;
    } else {
      *error = QStringLiteral("usage: quillet-cli optimize ") + QString::fromLatin1(kArguments);
      return false;
    }
  }
  const bool batch = o.inPlace || !o.outDir.isEmpty();
  if (batch && (!o.out.isEmpty() || (o.inPlace && !o.outDir.isEmpty()))) {
    *error = QStringLiteral("-o, --out-dir and --in-place exclude each other");
    return false;
  }
  if (!batch && o.inputs.size() > 1) {
    *error = QStringLiteral("several files are written with --out-dir DIR or --in-place");
    return false;
  }
  if (o.inputs.isEmpty() || (!batch && o.out.isEmpty())) {
    *error = QStringLiteral("usage: quillet-cli optimize ") + QString::fromLatin1(kArguments);
    return false;
  }
  // Messages name the files in full, whatever folder the command ran in.
  for (QString& in : o.inputs) in = platform::AbsolutePath(in);
  if (!o.out.isEmpty()) o.out = platform::AbsolutePath(o.out);
  if (!o.outDir.isEmpty()) {
    o.outDir = platform::AbsolutePath(o.outDir);
    if (!QFileInfo(o.outDir).isDir()) {
      *error = QStringLiteral("--out-dir '%1' is not a folder").arg(o.outDir);
      return false;
    }
  }
  if (o.colors > 0 && o.globalPalette == 0) {
    *error = QStringLiteral("--colors and --no-global-palette exclude each other");
    return false;
  }
  return true;
}

OptimizationPresets MakePresets(const Options& o) {
  OptimizationPresets p;
  if (o.presets) LoadOptimizationPresets(p);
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

optimise::OptimiserOptions MakeEngineOptions(const Options& o) {
  optimise::OptimiserOptions e = o.editorRules ? optimise::OptimiserOptions{} : optimise::OptimiserOptions::Smallest();
  e.compatible = o.compatible && e.ownEncoder;
  e.effort = o.effort;
  if (o.slack >= 0) e.mappingSlack = o.slack;
  return e;
}

QString MeanPsnrText(const CAGDoc& doc, const QByteArray& out, uint32_t background) {
  optimise::CompositeInput written;
  if (!optimise::LoadCompositeInputFromBytes(out, &written, nullptr)) return LoadMessageText(IDS_NOT_AVAILABLE);
  const double psnr = optimise::MeanPsnr(optimise::CompositeInputFromDocument(doc), written, background);
  if (psnr == optimise::kTooLarge) return LoadMessageText(IDS_NOT_AVAILABLE) + QStringLiteral(" (the frames cover too large a screen)");
  if (psnr < 0) return LoadMessageText(IDS_NOT_AVAILABLE);
  return psnr >= 99.0 ? QStringLiteral("identical") : QStringLiteral("%1 dB").arg(psnr, 0, 'f', 2);
}

void PrintFigures(QTextStream& to, const optimise::ResultFigures& f, const QString& psnr) {
  to << "Before optimization: " << f.sizeBefore << "  (" << f.timeBefore << ")\n"
         << "After optimization:  " << f.sizeAfter << "  (" << f.timeAfter << ")\n"
         << "Saving:              " << f.saving << "  (" << f.timeSaved << ")\n"
         << "Percentage:          " << f.percentage << "\n"
         << "Download time is calculated based on 28.8 KBPS\n"
         << "Mean PSNR:           " << psnr << "\n";
  to.flush();
}

uint32_t BackgroundColour(const CAGDoc& doc) {
  platform::PALETTEENTRY e{};
  doc.GetHeader()->GetColors(doc.GetHeader()->Background(), 1, &e);
  return (uint32_t(e.peRed) << 16) | (uint32_t(e.peGreen) << 8) | e.peBlue;
}

}  // namespace

const char* OptimizeUsage() { return kArguments; }

namespace {

// One file optimised in memory, before anything is written.
struct Optimized {
  QByteArray bytes;
  uint32_t before = 0, after = 0;
  optimise::ResultFigures figures;
  QString psnr;
};

// Opens and optimises `in`; false with the message printed on io.err.
bool OptimizeFile(const Options& o, const QString& in, const DocSaveOptions& saveOptions, Io& io, Optimized* r) {
  CAGDoc doc;
  if (!OpenDocument(doc, in, io)) return false;
  common::c32ClearDLLErrInfo();
  if (!optimise::OptimizeToMemory(doc, MakePresets(o), saveOptions.personal, r->bytes, MakeEngineOptions(o))) {
    const QString reason = common::c32GetDLLErrInfo().text;
    PrintError(io, LoadMessageText(IDS_CANNOT_FINISH_OPTIMIZATION) +
                       (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason));
    return false;
  }
  r->before = optimise::MeasureDocumentSize(doc, true, saveOptions);
  r->after = uint32_t(r->bytes.size());
  r->figures = optimise::ComputeResultFigures(r->before, r->after);
  // The PSNR decodes the result and composites both animations: batch runs can skip it.
  r->psnr = o.psnr ? MeanPsnrText(doc, r->bytes, BackgroundColour(doc)) : LoadMessageText(IDS_NOT_AVAILABLE);
  return true;
}

bool WriteResult(const QString& path, const QByteArray& bytes, Io& io) {
  QString error;
  if (platform::WriteFileAtomically(path, bytes.constData(), size_t(bytes.size()), &error)) return true;
  PrintError(io, common::FormatText(LoadMessageText(IDS_CANNOT_SAVE), {path}) + QLatin1Char(' ') + error + QLatin1Char('.'));
  return false;
}

// The editor's settings add the personal comment to every file it writes; a batch run
// adds no bytes the user did not ask for.
DocSaveOptions MakeSaveOptions(const Options& o) {
  DocSaveOptions saveOptions = SaveOptionsFrom(Settings());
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
  const bool toStdout = o.out == QLatin1String(platform::kStandardOutputPath);
  PrintFigures(toStdout ? io.err : io.out, r.figures, r.psnr);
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
BatchItem BatchFile(const Options& o, const QString& in, const QString& out, const DocSaveOptions& saveOptions) {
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
  const QString sizes = ThousandsText(r.before) + QStringLiteral(" -> ") + ThousandsText(r.after) + QStringLiteral(" bytes");
  const QString psnr = o.psnr ? QStringLiteral(", PSNR ") + r.psnr : QString();
  if (o.inPlace && r.after >= r.before) {
    // Nothing to gain: the file stays as it is, and so does the total.
    item.failed = false;
    item.before = item.after = r.before;
    item.line = in + QStringLiteral(": ") + sizes + QStringLiteral(", kept as it is (not smaller)");
    return item;
  }
  if (!o.inPlace && r.figures.larger && !o.allowLarger) {
    PrintError(local, QStringLiteral("the optimised file is larger (%1); '%2' was not written (--allow-larger writes it "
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
  const DocSaveOptions saveOptions = MakeSaveOptions(o);  // the settings are read once, here
  const auto work = [&](int i) {
    if (!clashes[i].isEmpty()) {
      BatchItem item;
      item.failed = true;
      item.line = o.inputs[i] + QStringLiteral(": failed: an earlier file of this batch is written as '%1'").arg(clashes[i]);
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

int RunOptimize(const QStringList& args, Io& io) {
  Options o;
  QString error;
  if (!Parse(args, o, &error)) {
    PrintError(io, error);
    return kExitUsage;
  }
  return o.inPlace || !o.outDir.isEmpty() ? RunBatch(o, io) : RunOne(o, io);
}

}  // namespace cli
