#include "quillet/cli/cli.h"

#include "libs/files/atomic_file.h"
#include "libs/files/save_target.h"
#include "libs/platform/paths.h"
#include "libs/settings/settings_store.h"
#include "quillet/base/messages.h"
#include "quillet/base/settings.h"
#include "quillet/document/ag_doc.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <QCoreApplication>

#include <new>

using namespace quillet;

namespace cli {
namespace {

// Where this thread's messages go instead of the command's streams (CMessageCapture): a
// batch opens files on several threads at once.
thread_local Io* t_messages = nullptr;

void PrintHelp(Io& io) {
  io.out << "Usage: quillet-cli COMMAND ARGS...\n       quillet-cli COMMAND --help\n       quillet-cli --version | "
            "--help\n\nCommands:\n";
  for (const Command& c : Commands()) {
    io.out << "  " << c.name << " " << c.usage << "\n      " << c.summary << "\n";
  }
  io.out.flush();
}

void PrintCommandHelp(const Command& c, Io& io) {
  io.out << "Usage: quillet-cli " << c.name << (*c.usage ? " " : "") << c.usage << "\n\n" << c.summary << "\n";
  if (!c.options.empty()) io.out << "\nOptions:\n" << OptionHelp(c.options);
  io.out.flush();
}

}  // namespace

void PrintError(Io& io, const QString& text) {
  io.err << "quillet-cli: " << text << "\n";
  io.err.flush();
}

void PrintFailure(Io& io, const base::Failure& failure) {
  const base::FailureLines lines = FailureText(failure);
  PrintError(t_messages ? *t_messages : io,
             (lines.second.isEmpty() ? lines.main : lines.main + QLatin1Char(' ') + lines.second).simplified());
}

CMessageCapture::CMessageCapture(Io& io) : m_previous(t_messages) { t_messages = &io; }
CMessageCapture::~CMessageCapture() { t_messages = m_previous; }

bool OpenDocument(CAGDoc& doc, const QString& path, Io& io) {
  doc.SetNewDocumentPalette(document::NewDocumentPaletteFrom(base::Settings()));
  const base::Outcome opened = doc.OnOpenDocument(path);
  // The notice of a file that ends early is printed too, and the open stands.
  for (const base::Failure& f : opened.messages) PrintFailure(io, f);
  // A file whose blocks cannot all be made into nodes leaves an empty new document and a
  // message; for the command line that is a failed open too.
  return opened.ok && !doc.GetPathName().isEmpty();
}

QString OutputPath(const QString& arg) {
  return arg == QLatin1String("-") ? QString::fromLatin1(files::kStandardOutputPath) : arg;
}

namespace {
Io* g_io = nullptr;
// The settings store's problems and the notice of a completed interrupted save: one line each.
void PrintNotice(const QString& message) {
  if (g_io) PrintError(*g_io, message);
}
}  // namespace

int UsageError(Io& io, const char* name) {
  for (const Command& c : Commands()) {
    if (qstrcmp(c.name, name) == 0)
      PrintError(io, QStringLiteral("usage: quillet-cli %1 %2").arg(QLatin1String(c.name), QLatin1String(c.usage)));
  }
  return kExitUsage;
}

int OpenFailureExit(const CAGDoc& doc) { return doc.CannotContinue() ? CAGDoc::kExitNoDefaultDocument : kExitFailed; }

int Run(const QStringList& args, Io& io) {
  InstallQuilletStrings();
  g_io = &io;
  settings::SetStoreProblemHandler(PrintNotice);
  files::SetSaveNoticeHandler(PrintNotice);
  files::FinishInterruptedRewrites();
  base::LoadSettings();
  struct Restore {
    ~Restore() {
      settings::SetStoreProblemHandler(nullptr);
      files::SetSaveNoticeHandler(nullptr);
      g_io = nullptr;
    }
  } restore;

  if (args.isEmpty()) {
    PrintHelp(io);
    return kExitUsage;
  }
  const QString& first = args.front();
  if (first == QLatin1String("--help") || first == QLatin1String("-h")) {
    PrintHelp(io);
    return kExitOk;
  }
  if (first == QLatin1String("--version")) {
    io.out << "quillet-cli " << QUILLET_VERSION << "\n";
    io.out.flush();
    return kExitOk;
  }
  for (const Command& c : Commands()) {
    if (first != QLatin1String(c.name)) continue;
    const QStringList rest = args.mid(1);
    if (rest.contains(QLatin1String("--help")) || rest.contains(QLatin1String("-h"))) {
      PrintCommandHelp(c, io);
      return kExitOk;
    }
    ParsedArgs parsed;
    QString error;
    if (!ParseArgs(rest, c.options, parsed, &error)) {
      PrintError(io, error + QStringLiteral(" (see quillet-cli %1 --help)").arg(QLatin1String(c.name)));
      return kExitUsage;
    }
    // --force: read-only outputs are replaced too, as cp -f would.
    files::SetForceReadOnlyTargets(parsed.Has("--force"));
    struct Unforce {
      ~Unforce() { files::SetForceReadOnlyTargets(false); }
    } unforce;
    try {
      return c.run(parsed, io);
    } catch (const std::bad_alloc&) {
      // Whatever was being written is discarded by its owner while unwinding.
      PrintError(io, QStringLiteral("not enough memory for this file"));
      return kExitFailed;
    }
  }
  PrintError(io, QStringLiteral("unknown command '%1' (see --help)").arg(first));
  return kExitUsage;
}

}  // namespace cli
