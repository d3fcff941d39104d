// quillet-cli optimize IN -o OUT: writes an optimised copy of IN, prints the sizes and
// download times before and after and the mean PSNR of what a viewer sees, and refuses to
// write OUT when the copy would be larger than IN unless --allow-larger is given.
// By default it goes beyond the editor's rules where that writes fewer bytes (our own LZW
// at each frame's smallest code size, frame choices by real size, no unused background
// entry); --editor-rules writes exactly what the editor's wizard writes. --compatible keeps
// the dictionary away from full for decoders that mishandle it; --effort 3 searches harder.
// The editor's personal comment is added only with --personal-comment.
#include "quillet/cli/optimize_command.h"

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

using namespace quillet;

namespace cli {

namespace {

const char kArguments[] =
    "IN -o OUT|- [--colors N] [--dither] [--no-global-palette] [--no-analyze] [--keep-redundant] "
    "[--keep-comments] [--presets] [--allow-larger] [--personal-comment] [--no-psnr] [--editor-rules] "
    "[--compatible] [--effort 1|2|3] [--slack N] [--force]";
struct Options {
  QString in, out;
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
    } else if (!a.startsWith(QLatin1Char('-')) && o.in.isEmpty()) {
      o.in = a;
    } else {
      *error = QStringLiteral("usage: quillet-cli optimize ") + QString::fromLatin1(kArguments);
      return false;
    }
  }
  if (o.in.isEmpty() || o.out.isEmpty()) {
    *error = QStringLiteral("usage: quillet-cli optimize ") + QString::fromLatin1(kArguments);
    return false;
  }
  // Messages name the files in full, whatever folder the command ran in.
  o.in = platform::AbsolutePath(o.in);
  o.out = platform::AbsolutePath(o.out);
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

int RunOptimize(const QStringList& args, Io& io) {
  Options o;
  QString error;
  if (!Parse(args, o, &error)) {
    PrintError(io, error);
    return kExitUsage;
  }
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
  if (!optimise::OptimizeToMemory(doc, MakePresets(o), saveOptions.personal, bytes, MakeEngineOptions(o))) {
    const QString reason = common::c32GetDLLErrInfo().text;
    PrintError(io, LoadMessageText(IDS_CANNOT_FINISH_OPTIMIZATION) +
                       (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason));
    return kExitFailed;
  }
  const uint32_t before = optimise::MeasureDocumentSize(doc, true, saveOptions);
  const uint32_t after = uint32_t(bytes.size());
  const optimise::ResultFigures figures = optimise::ComputeResultFigures(before, after);
  // The PSNR decodes the result and composites both animations: batch runs can skip it.
  const QString psnr = o.psnr ? MeanPsnrText(doc, bytes, BackgroundColour(doc)) : LoadMessageText(IDS_NOT_AVAILABLE);
  // With the file on standard output the figures go to the error stream.
  const bool toStdout = o.out == QLatin1String(platform::kStandardOutputPath);
  PrintFigures(toStdout ? io.err : io.out, figures, psnr);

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
