// quillet-cli export-frames IN DIR [--composed|--raw]: every frame as DIR/frame-NNN.png
// (numbered from 1 as the editor numbers frames). --composed (the default) is the frame as
// a viewer shows it on the whole screen, the earlier frames and their disposal beneath;
// --raw is the frame's own rectangle with its palette, its transparent pixels transparent.
// The writing is the engine's (quillet/optimize/frame_png.h), which the editor's frame list
// calls too. Each file is written atomically: a failed export leaves the file that was there.
#include "libs/platform/paths.h"
#include "quillet/cli/cli.h"
#include "quillet/document/ag_doc.h"
#include "quillet/optimize/frame_png.h"

namespace cli {

int RunExportFrames(const ParsedArgs& args, Io& io) {
  if (args.Positional().size() != 2 || (args.Has("--composed") && args.Has("--raw")))
    return UsageError(io, "export-frames");
  const QString in = platform::AbsolutePath(args.Positional()[0]);
  const QString dir = platform::AbsolutePath(args.Positional()[1]);
  CAGDoc doc;
  if (!OpenDocument(doc, in, io)) return OpenFailureExit(doc);
  const text::Expected<void, QString> written = optimize::ExportFramesAsPng(
      doc,
      {.folder = dir, .pixels = args.Has("--raw") ? optimize::FramePixels::kRaw : optimize::FramePixels::kComposed});
  if (!written) {
    PrintError(io, QStringLiteral("%1: %2").arg(in, written.error()));
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace cli
