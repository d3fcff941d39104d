// quillet-cli palette IN --export FILE | --usage [--json]: a GIF's palettes as the palette
// files other tools read, and which entries the frames really use.
#include "libs/platform/paths.h"
#include "quillet/cli/cli.h"
#include "quillet/document/ag_doc.h"
#include "quillet/document/palette_usage.h"
#include "quillet/palette/palette_formats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace cli {
namespace {

// Each channel is padded to two hex digits with a leading 0, so the text is seven characters long
// whatever the color: red 255, green 8, blue 0 gives "#ff0800".
QString ColorText(const platform::PALETTEENTRY& e) {
  return QStringLiteral("#%1%2%3")
      .arg(e.peRed, 2, 16, QLatin1Char('0'))
      .arg(e.peGreen, 2, 16, QLatin1Char('0'))
      .arg(e.peBlue, 2, 16, QLatin1Char('0'));
}

// 1-based frame numbers with runs shortened: "1-3,5".
QString FrameRanges(const std::vector<int>& frames) {
  QStringList parts;
  // i is the start of a run and j its last element; the header has no increment because the body
  // moves i past the run. For {0,1,2,4}, i = 0 takes j to 2 and gives "1-3", then i = 3 gives "5".
  // Runs are found only between neighbors, so the list has to be in ascending order to come out
  // shortest.
  for (size_t i = 0; i < frames.size();) {
    size_t j = i;
    while (j + 1 < frames.size() && frames[j + 1] == frames[j] + 1) ++j;
    parts << (i == j ? QString::number(frames[i] + 1) : QStringLiteral("%1-%2").arg(frames[i] + 1).arg(frames[j] + 1));
    i = j + 1;
  }
  return parts.isEmpty() ? QStringLiteral("none") : parts.join(QLatin1Char(','));
}

// A negative localFrame marks the global palette; otherwise it is the 0-based frame that owns the
// palette, so 2 reads "frame 3 local".
QString PaletteName(const document::PaletteUsage& u) {
  return u.localFrame < 0 ? QStringLiteral("global") : QStringLiteral("frame %1 local").arg(u.localFrame + 1);
}

void PrintUsageText(const std::vector<document::PaletteUsage>& all, QTextStream& out) {
  for (const document::PaletteUsage& u : all) {
    out << PaletteName(u) << " palette, " << u.colors.size() << " colors, frames " << FrameRanges(u.frames) << "\n";
    // Holds entry indices, fetched once per palette and searched for each entry below. An entry
    // can be marked both unused and duplicate.
    const std::vector<int> duplicates = u.Duplicates();
    for (int i = 0; i < int(u.colors.size()); ++i) {
      out << QStringLiteral("%1 %2 %3").arg(i, 5).arg(ColorText(u.colors[size_t(i)])).arg(u.total[size_t(i)], 10);
      if (u.total[size_t(i)] == 0) out << " unused";
      if (std::find(duplicates.begin(), duplicates.end(), i) != duplicates.end()) out << " duplicate";
      out << "\n";
    }
  }
}

// Entry indices stay 0-based as in the GIF's color table, while frame numbers are shifted to start
// at 1. The counts are cast to qint64 because a JSON value takes signed integers.
QJsonObject UsageJson(const document::PaletteUsage& u) {
  QJsonArray frames, colors;
  for (int f : u.frames) frames.append(f + 1);
  const std::vector<int> duplicates = u.Duplicates();
  for (int i = 0; i < int(u.colors.size()); ++i) {
    QJsonArray perFrame;
    for (const document::EntryCounts& c : u.perFrame) perFrame.append(qint64(c[size_t(i)]));
    colors.append(QJsonObject{{"index", i},
                              {"color", ColorText(u.colors[size_t(i)])},
                              {"pixels", qint64(u.total[size_t(i)])},
                              {"perFrame", perFrame},
                              {"duplicate", std::find(duplicates.begin(), duplicates.end(), i) != duplicates.end()}});
  }
  QJsonObject o{{"palette", u.localFrame < 0 ? QStringLiteral("global") : QStringLiteral("local")},
                {"frames", frames},
                {"colors", colors}};
  // Only a local palette has this key, so a reader must not expect it on the global one.
  if (u.localFrame >= 0) o["frame"] = u.localFrame + 1;
  return o;
}

// The file name and the frame number are checked before any palette is computed or written, and
// both end in kExitUsage; only a failed write gives kExitFailed. Without --frame the code takes
// the first usage in the list, so that list must start with the global palette.
int Export(const CAGDoc& doc, const ParsedArgs& args, Io& io) {
  const QString target = platform::AbsolutePath(args.Value("--export"));
  const auto kind = palette::KindOfName(target, args.Has("--jasc"));
  if (!kind) {
    PrintError(io, QStringLiteral("'%1': the palette file's name ends in .gpl, .pal, .act or .hex").arg(target));
    return kExitUsage;
  }
  int frame = 0;
  QString error;
  // The max keeps the range valid, 1..1, for a document without frames.
  if (!NumberOption(args, "--frame", 1, std::max(1, doc.GetFrameCount()), frame, &error)) {
    PrintError(io, error);
    return kExitUsage;
  }
  // Without --frame: the global palette; with it, the palette that frame is shown through.
  const document::PaletteUsage usage =
      args.Has("--frame") ? document::UsageOfFramePalette(doc, frame - 1) : document::AllPaletteUsages(doc).front();
  palette::PaletteFileData data;
  data.colors = usage.colors;
  if (const files::FileResult written = palette::WriteAnyPaletteFile(target, *kind, data); !written) {
    PrintError(io, QStringLiteral("cannot write the palette file '%1': %2").arg(target, written.error().reason));
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

int RunPalette(const ParsedArgs& args, Io& io) {
  // Equal answers mean both options or neither, so exactly one of --export and --usage gets past
  // this line.
  if (args.Positional().size() != 1 || args.Has("--export") == args.Has("--usage")) return UsageError(io, "palette");
  CAGDoc doc;
  if (!OpenDocument(doc, platform::AbsolutePath(args.Positional().front()), io)) return OpenFailureExit(doc);
  // Export returns here, so --json has no effect on it.
  if (args.Has("--export")) return Export(doc, args, io);
  const std::vector<document::PaletteUsage> all = document::AllPaletteUsages(doc);
  if (args.Has("--json")) {
    QJsonArray palettes;
    for (const document::PaletteUsage& u : all) palettes.append(UsageJson(u));
    io.out << QJsonDocument(QJsonObject{{"palettes", palettes}}).toJson(QJsonDocument::Indented);
  } else {
    PrintUsageText(all, io.out);
  }
  io.out.flush();
  return kExitOk;
}

}  // namespace cli
