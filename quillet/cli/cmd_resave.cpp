// quillet-cli resave FILE -o OUT [--no-comments] [--no-names]: open as the editor opens,
// save as the editor saves (quietly: no boxes, no clean-ups, no optimiser).
#include "libs/platform/paths.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/cli/cli.h"
#include "quillet/document/ag_doc.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace cli {
namespace {
const char kUsage[] = "usage: quillet-cli resave FILE -o OUT|- [--no-comments] [--no-names] [--force]";
}  // namespace

int RunResave(const QStringList& args, Io& io) {
  QString in, out;
  bool comments = true, names = true;
  for (int i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("-o") && i + 1 < args.size()) {
      out = OutputPath(args[++i]);
    } else if (a == QLatin1String("--no-comments")) {
      comments = false;
    } else if (a == QLatin1String("--no-names")) {
      names = false;
    } else if (!a.startsWith(QLatin1Char('-')) && in.isEmpty()) {
      in = a;
    } else {
      PrintError(io, QString::fromLatin1(kUsage));
      return kExitUsage;
    }
  }
  if (in.isEmpty() || out.isEmpty()) {
    PrintError(io, QString::fromLatin1(kUsage));
    return kExitUsage;
  }
  // Messages name the files in full, whatever folder the command ran in.
  in = platform::AbsolutePath(in);
  out = platform::AbsolutePath(out);
  CAGDoc doc;
  if (!OpenDocument(doc, in, io)) return OpenFailureExit(doc);
  DocSaveOptions options = SaveOptionsFrom(Settings());
  if (!comments) options.saveComments = false;
  if (!names) options.writeNameExtension = false;
  doc.SetQuietSave(true);
  const Outcome saved = doc.OnSaveDocument(out, options);
  if (!saved) {
    // One line: the message and the system's reason.
    QString line = common::FormatText(LoadMessageText(IDS_CANNOT_SAVE), {out});
    if (!saved.messages.empty()) {
      const Failure& f = saved.messages.front();
      line = FailureText({.id = f.id, .args = f.args}).main;
      if (!f.reason.isEmpty()) line += QLatin1Char(' ') + f.reason + QLatin1Char('.');
    }
    PrintError(io, line);
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace cli
