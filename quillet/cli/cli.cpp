#include "quillet/cli/cli.h"

#include "libs/files/atomic_file.h"
#include "libs/dialogs/modal.h"
#include "libs/settings/settings_store.h"
#include "libs/files/save_target.h"
#include "libs/platform/paths.h"
#include "libs/platform/win_types.h"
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

// Message boxes become one line each on the error stream; questions get their default.
class CliModal : public platform::ModalUi {
 public:
  explicit CliModal(Io& io) : m_io(io) {}
  int MessageBox(QWidget*, const QString& text, const QString&, unsigned style) override {
    PrintError(m_io, text.simplified());
    ++m_shown;
    return (style & win::MB_TYPEMASK) == win::MB_YESNO ? win::IDNO : win::IDOK;
  }
  std::optional<platform::FileDialogResult> FileDialog(const platform::FileDialogRequest&) override { return {}; }
  std::optional<uint32_t> ChooseColor(QWidget*, uint32_t) override { return {}; }
  bool ChooseFont(QWidget*, platform::FontChoice&) override { return false; }
  int Shown() const { return m_shown; }

 private:
  Io& m_io;
  int m_shown = 0;
};

CliModal* g_modal = nullptr;

void PrintHelp(Io& io) {
  io.out << "Usage: quillet-cli COMMAND ARGS...\n       quillet-cli COMMAND --help\n       quillet-cli --version | --help\n\nCommands:\n";
  for (const Command& c : Commands()) {
    io.out << "  " << c.name << " " << c.usage << "\n      " << c.summary << "\n";
  }
  io.out.flush();
}

void PrintCommandHelp(const Command& c, Io& io) {
  io.out << "Usage: quillet-cli " << c.name << (*c.usage ? " " : "") << c.usage << "\n\n" << c.summary << "\n";
  io.out.flush();
}

}  // namespace

void PrintError(Io& io, const QString& text) {
  io.err << "quillet-cli: " << text << "\n";
  io.err.flush();
}

bool OpenDocument(CAGDoc& doc, const QString& path, Io& io) {
  const int before = g_modal ? g_modal->Shown() : 0;
  // A file whose blocks cannot all be made into nodes leaves an empty new document and a
  // message; for the command line that is a failed open too.
  doc.SetNewDocumentPalette(NewDocumentPaletteFrom(Settings()));
  if (!doc.OnOpenDocument(path)) return false;
  // The notice of a file that ends early is one line, and the open stands.
  if (g_modal && g_modal->Shown() != before + (doc.OpenedCutShort() ? 1 : 0)) return false;
  if (!g_modal && doc.GetPathName().isEmpty()) {
    PrintError(io, common::FormatText(LoadMessageText(IDS_CANNOT_OPEN), {platform::AbsolutePath(path)}));
    return false;
  }
  return true;
}

QString OutputPath(const QString& arg) {
  return arg == QLatin1String("-") ? QString::fromLatin1(platform::kStandardOutputPath) : arg;
}

namespace {
Io* g_io = nullptr;
// The settings store's problems and the notice of a completed interrupted save: one line each.
void PrintNotice(const QString& message) {
  if (g_io) PrintError(*g_io, message);
}
}  // namespace

int OpenFailureExit(const CAGDoc& doc) { return doc.CannotContinue() ? CAGDoc::kExitNoDefaultDocument : kExitFailed; }

int Run(const QStringList& args, Io& io) {
  InstallQuilletStrings();
  g_io = &io;
  platform::SetStoreProblemHandler(PrintNotice);
  platform::SetSaveNoticeHandler(PrintNotice);
  platform::FinishInterruptedRewrites();
  LoadSettings();
  CliModal modal(io);
  platform::ModalUi* previous = &platform::Modal();
  platform::SetModalUi(&modal);
  g_modal = &modal;
  struct Restore {
    platform::ModalUi* previous;
    ~Restore() {
      platform::SetModalUi(previous);
      g_modal = nullptr;
      platform::SetStoreProblemHandler(nullptr);
      platform::SetSaveNoticeHandler(nullptr);
      g_io = nullptr;
    }
  } restore{previous};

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
    QStringList rest = args.mid(1);
    if (rest.contains(QLatin1String("--help")) || rest.contains(QLatin1String("-h"))) {
      PrintCommandHelp(c, io);
      return kExitOk;
    }
    // --force: read-only outputs are replaced too, as cp -f would.
    platform::SetForceReadOnlyTargets(rest.removeAll(QStringLiteral("--force")) > 0);
    struct Unforce {
      ~Unforce() { platform::SetForceReadOnlyTargets(false); }
    } unforce;
    try {
      return c.run(rest, io);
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
