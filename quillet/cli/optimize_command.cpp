// quillet-cli optimize IN -o OUT: writes an optimised copy of IN, prints the sizes and
// download times before and after and the mean PSNR of what a viewer sees, and refuses to
// write OUT when the copy would be larger than IN unless --allow-larger is given.
// By default it goes beyond the editor's rules where that writes fewer bytes (our own LZW
// at each frame's smallest code size, frame choices by real size, no unused background
// entry); --editor-rules writes exactly what the editor's wizard writes. --compatible keeps
// the dictionary away from full for decoders that mishandle it; --effort 3 searches harder.
// The editor's personal comment is added only with --personal-comment.
#include "quillet/cli/cli.h"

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

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quillet;

namespace cli {

namespace {

struct Options {
  QString in, out;
  bool presets = false, allowLarger = false, personalComment = false, psnr = true, json = false;
  bool editorRules = false, compatible = false;
  int effort = 2;
  int slack = -1;  // -1: the default
  // Changes on top of the default (or stored) presets; -1 = not given.
  int colors = -1, dither = -1, globalPalette = -1, analyze = -1, redundant = -1, comments = -1;
};

bool Parse(const ParsedArgs& args, Options& o, QString* error) {
  if (args.Positional().size() != 1 || !args.Has("-o")) {
    *error = QStringLiteral("usage: quillet-cli optimize IN -o OUT|- [OPTIONS] (see quillet-cli optimize --help)");
    return false;
  }
  o.in = args.Positional().front();
  o.out = OutputPath(args.Value("-o"));
  if (!NumberOption(args, "--colors", 2, 256, o.colors, error) || !NumberOption(args, "--effort", 1, 3, o.effort, error) ||
      !NumberOption(args, "--slack", 0, 3 * 255 * 255, o.slack, error))
    return false;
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
  o.in = platform::AbsolutePath(o.in);
  o.out = platform::AbsolutePath(o.out);
  if (args.Has("--colors") && args.Has("--no-global-palette")) {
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

// The mean PSNR as a number (-1 when not measured) and as the text form prints it.
struct PsnrResult {
  double value = -1;
  QString text;
};

PsnrResult MeanPsnr(const CAGDoc& doc, const QByteArray& out, uint32_t background) {
  optimise::CompositeInput written;
  if (!optimise::LoadCompositeInputFromBytes(out, &written, nullptr)) return {-1, LoadMessageText(IDS_NOT_AVAILABLE)};
  const double psnr = optimise::MeanPsnr(optimise::CompositeInputFromDocument(doc), written, background);
  if (psnr == optimise::kTooLarge)
    return {-1, LoadMessageText(IDS_NOT_AVAILABLE) + QStringLiteral(" (the frames cover too large a screen)")};
  if (psnr < 0) return {-1, LoadMessageText(IDS_NOT_AVAILABLE)};
  return {psnr, psnr >= 99.0 ? QStringLiteral("identical") : QStringLiteral("%1 dB").arg(psnr, 0, 'f', 2)};
}

void PrintFiguresJson(QTextStream& to, uint32_t before, uint32_t after, const optimise::ResultFigures& f, double psnr,
                      const QString& psnrText) {
  QJsonObject o{{"bytesBefore", qint64(before)},
                {"bytesAfter", qint64(after)},
                {"bytesSaved", qint64(before) - qint64(after)},
                {"secondsBefore", optimise::DownloadSeconds(before)},
                {"secondsAfter", optimise::DownloadSeconds(after)},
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

int RunOptimize(const ParsedArgs& args, Io& io) {
  Options o;
  QString error;
  if (!Parse(args, o, &error)) {
    PrintError(io, error);
    return kExitUsage;
  }
  const OptimizationPresets presets = MakePresets(o);
  // Dithering maps the frames to the global optimized palette; without one there is nothing
  // to dither to.
  if (o.dither == 1 && presets.globalPalette == 0)
    PrintError(io, QStringLiteral("--dither has no effect without a global optimized palette (--no-global-palette)"));
  CAGDoc doc;
  if (!OpenDocument(doc, o.in, io)) return OpenFailureExit(doc);
  // The editor's settings add the personal comment to every file it writes; a batch run
  // adds no bytes the user did not ask for.
  DocSaveOptions saveOptions = SaveOptionsFrom(Settings());
  if (!o.personalComment) saveOptions.personal.write = false;

  // The optimised file stays in memory until it is kept: a run that fails or is killed
  // leaves nothing behind in the temporary folder.
  QByteArray bytes;
  common::c32ClearDLLErrInfo();
  if (!optimise::OptimizeToMemory(doc, presets, saveOptions.personal, bytes, MakeEngineOptions(o))) {
    const QString reason = common::c32GetDLLErrInfo().text;
    PrintError(io, LoadMessageText(IDS_CANNOT_FINISH_OPTIMIZATION) +
                       (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason));
    return kExitFailed;
  }
  const uint32_t before = optimise::MeasureDocumentSize(doc, true, saveOptions);
  const uint32_t after = uint32_t(bytes.size());
  const optimise::ResultFigures figures = optimise::ComputeResultFigures(before, after);
  // The PSNR decodes the result and composites both animations: batch runs can skip it.
  const PsnrResult psnr = o.psnr ? MeanPsnr(doc, bytes, BackgroundColour(doc)) : PsnrResult{-1, LoadMessageText(IDS_NOT_AVAILABLE)};
  // With the file on standard output the figures go to the error stream.
  const bool toStdout = o.out == QLatin1String(platform::kStandardOutputPath);
  QTextStream& figuresTo = toStdout ? io.err : io.out;
  if (o.json) PrintFiguresJson(figuresTo, before, after, figures, psnr.value, o.psnr ? psnr.text : QString());
  else PrintFigures(figuresTo, figures, psnr.text);

  if (figures.larger && !o.allowLarger) {
    PrintError(io, QStringLiteral("the optimised file is larger than '%1'; '%2' was not written "
                                  "(--allow-larger writes it anyway)")
                       .arg(o.in, o.out));
    return kExitFailed;
  }
  if (!platform::WriteFileAtomically(o.out, bytes.constData(), size_t(bytes.size()), &error)) {
    PrintError(io, common::FormatText(LoadMessageText(IDS_CANNOT_SAVE), {o.out}) + QLatin1Char(' ') + error + QLatin1Char('.'));
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace cli
