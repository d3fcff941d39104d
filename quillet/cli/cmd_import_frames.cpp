// quillet-cli import-frames PNG... -o OUT [--delay CS] [--loop N] [--colors N] [--dither]:
// builds a GIF from PNG files, one frame each in the order given. The engine's quantiser
// makes one global palette from every frame together; the optimiser then writes the
// result (unused colours dropped, each frame cut to the pixels that change the picture).
// Pixels more than half transparent become the transparent index, and then every frame
// is cleared before the next so what shows through is only what the PNG leaves clear.
#include "libs/common/error_slot.h"
#include "libs/common/format_text.h"
#include "libs/common/quantiser.h"
#include "libs/files/atomic_file.h"
#include "libs/platform/paths.h"
#include "libs/text/expected.h"
#include "quillet/base/messages.h"
#include "quillet/cli/cli.h"
#include "quillet/document/ag_doc.h"
#include "quillet/optimize/optimizer.h"
#include "quillet/resources/quillet_ids.h"

#include <QFileInfo>

// The PNG reader is compiled here, private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

using namespace quillet;

namespace cli {

namespace {

struct PngFrame {
  QString path;
  std::vector<uint8_t> rgb;   // 3 bytes per pixel
  std::vector<uint8_t> mask;  // 0xFF opaque, 0 transparent
};

struct Frames {
  int width = 0, height = 0;
  std::vector<PngFrame> frames;
  size_t next = 0;  // the quantiser's supplier
  bool transparent = false;
};

int Supply(const uint8_t** rgb, const uint8_t** mask, int* width, int* height, void* state) {
  auto* f = static_cast<Frames*>(state);
  if (f->next >= f->frames.size()) return 0;
  const PngFrame& frame = f->frames[f->next++];
  *rgb = frame.rgb.data();
  *mask = frame.mask.data();
  *width = f->width;
  *height = f->height;
  return 1;
}

// The PNG files as frames of one size, or why not.
text::Expected<Frames, QString> LoadPngs(const QStringList& paths) {
  Frames out;
  for (const QString& path : paths) {
    int w = 0, h = 0, channels = 0;
    uint8_t* data = stbi_load(QFile::encodeName(path).constData(), &w, &h, &channels, 4);
    if (!data)
      return text::Unexpected(
          QStringLiteral("cannot read '%1' as a PNG file (%2)").arg(path, QLatin1String(stbi_failure_reason())));
    if (out.frames.empty()) {
      out.width = w;
      out.height = h;
    }
    if (w != out.width || h != out.height || w > 65535 || h > 65535) {
      stbi_image_free(data);
      return text::Unexpected(
          QStringLiteral("'%1' is %2 x %3; every frame must have the size of the first (%4 x %5, at most 65535)")
              .arg(path)
              .arg(w)
              .arg(h)
              .arg(out.width)
              .arg(out.height));
    }
    PngFrame frame{path, std::vector<uint8_t>(size_t(w) * size_t(h) * 3), std::vector<uint8_t>(size_t(w) * size_t(h))};
    for (size_t i = 0; i < frame.mask.size(); ++i) {
      for (int c = 0; c < 3; ++c) frame.rgb[i * 3 + size_t(c)] = data[i * 4 + size_t(c)];
      frame.mask[i] = data[i * 4 + 3] >= 128 ? 0xFF : 0;
      out.transparent = out.transparent || frame.mask[i] == 0;
    }
    stbi_image_free(data);
    out.frames.push_back(std::move(frame));
  }
  return out;
}

}  // namespace

int RunImportFrames(const ParsedArgs& args, Io& io) {
  if (args.Positional().isEmpty() || !args.Has("-o")) return UsageError(io, "import-frames");
  const QString out = platform::AbsolutePath(OutputPath(args.Value("-o")));
  int delay = 10, loop = 0, colors = 256;
  QString error;
  if (!NumberOption(args, "--delay", 0, 65535, delay, &error) ||
      !NumberOption(args, "--loop", 0, 65535, loop, &error) ||
      !NumberOption(args, "--colors", 2, 256, colors, &error)) {
    PrintError(io, error);
    return kExitUsage;
  }
  QStringList paths;
  for (const QString& p : args.Positional()) paths << platform::AbsolutePath(p);
  text::Expected<Frames, QString> loaded = LoadPngs(paths);
  if (!loaded) {
    PrintError(io, loaded.error() + QStringLiteral(" (nothing written)"));
    return kExitFailed;
  }
  Frames frames = std::move(*loaded);

  // One entry is kept for the transparent index when any pixel is clear.
  const int quantised = frames.transparent ? colors - 1 : colors;
  platform::CPalette palette;
  common::GlobalPalHandle context;
  if (!common::cvt32BeginGlobalPal(0, quantised, 0, 0, 0, Supply, &frames, &palette, &context)) {
    PrintError(io,
               QStringLiteral("the colors of the frames could not be reduced to %1 (nothing written)").arg(quantised));
    return kExitFailed;
  }
  std::vector<platform::PALETTEENTRY> entries = palette.Entries();
  const int transparent = frames.transparent ? int(entries.size()) : -1;
  if (frames.transparent) entries.push_back({0, 0, 0, 0});
  CAGDoc doc;
  if (!doc.AddHeader(frames.width, frames.height, int(entries.size()), 0, entries.data())) {
    PrintError(io, base::LoadMessageText(IDS_CANNOT_ADD_IMAGES));
    return kExitFailed;
  }
  doc.GetHeader()->SetLoopCount(loop);
  doc.GetHeader()->SetInfiniteLoop(loop == 0);
  const bool dither = args.Has("--dither");
  for (const PngFrame& f : frames.frames) {
    std::vector<uint8_t> indices;
    if (!common::cvt32ToI8GlobalPal(f.rgb.data(), f.mask.data(), frames.width, frames.height, &indices, dither ? 1 : 0,
                                    2, context)) {
      PrintError(io, QStringLiteral("cannot map '%1' to the palette (nothing written)").arg(f.path));
      return kExitFailed;
    }
    if (transparent >= 0)
      for (size_t i = 0; i < indices.size(); ++i)
        if (!f.mask[i]) indices[i] = uint8_t(transparent);
    if (!doc.AddImage({.width = frames.width,
                       .height = frames.height,
                       .pixels = std::move(indices),
                       .transparent = transparent,
                       .delay = delay,
                       .disposal = transparent >= 0 ? 2 : 1,
                       .nameOrPath = QFileInfo(f.path).fileName()})) {
      PrintError(io, base::LoadMessageText(IDS_CANNOT_ADD_IMAGES));
      return kExitFailed;
    }
  }
  common::cvt32EndGlobalPal(context);

  // The palette is already the frames' own: the optimiser keeps it, drops what no pixel
  // uses and cuts every frame to what changes.
  optimize::OptimizationPresets presets;
  presets.globalPalette = 0;
  presets.colors = colors;
  presets.dither = 0;
  presets.analyzeColors = 1;
  presets.removeRedundant = 1;
  presets.keepComments = 0;
  QByteArray bytes;
  common::c32ClearDLLErrInfo();
  if (!optimize::OptimizeToMemory(doc, presets, document::PersonalCommentOption{}, bytes)) {
    const QString reason = common::c32GetDLLErrInfo().text;
    PrintError(io, base::LoadMessageText(IDS_CANNOT_FINISH_OPTIMIZATION) +
                       (reason.isEmpty() ? QString() : QLatin1Char(' ') + reason));
    return kExitFailed;
  }
  if (const files::FileResult written = files::WriteFileAtomically(out, bytes.constData(), size_t(bytes.size()));
      !written) {
    PrintError(io, common::FormatText(base::LoadMessageText(IDS_CANNOT_SAVE), {out}) + QLatin1Char(' ') +
                       written.error().reason + QLatin1Char('.'));
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace cli
