// quillet-cli resave FILE -o OUT [--no-comments] [--no-names]: open as the editor opens,
// save as the editor saves (quietly: no boxes, no clean-ups, no optimizer).
#include "libs/platform/paths.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/cli/cli.h"
#include "quillet/document/ag_doc.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace cli {

int RunResave(const ParsedArgs& args, Io& io) {
  if (args.Positional().size() != 1 || !args.Has("-o")) return UsageError(io, "resave");
  // Messages name the files in full, whatever folder the command ran in.
  const QString in = platform::AbsolutePath(args.Positional().front());
  const QString out = platform::AbsolutePath(OutputPath(args.Value("-o")));
  CAGDoc doc;
  if (!OpenDocument(doc, in, io)) return OpenFailureExit(doc);
  document::DocSaveOptions options = document::SaveOptionsFrom(base::Settings());
  if (args.Has("--no-comments")) options.saveComments = false;
  if (args.Has("--no-names")) options.writeNameExtension = false;
  doc.SetQuietSave(true);
  const base::Outcome saved = doc.OnSaveDocument(out, options);
  if (!saved) {
    // One line: the message and the system's reason.
    QString line = common::FormatText(base::LoadMessageText(IDS_CANNOT_SAVE), {out});
    if (!saved.messages.empty()) {
      const base::Failure& f = saved.messages.front();
      line = base::FailureText({.id = f.id, .args = f.args}).main;
      if (!f.reason.isEmpty()) line += QLatin1Char(' ') + f.reason + QLatin1Char('.');
    }
    PrintError(io, line);
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace cli
