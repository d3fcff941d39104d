// quillet-cli help: where the user's manual is, so that a terminal user can open it.
#include "libs/platform/help_page.h"
#include "quillet/base/settings.h"
#include "quillet/cli/cli.h"

#include <QUrl>

namespace cli {

int RunHelp(const ParsedArgs& args, Io& io) {
  if (!args.Positional().isEmpty()) return UsageError(io, "help");
  // The manual is the editor's help page, installed beside the programs.
  const QString page = platform::HelpPageFor(base::Settings().helpFilePath);
  if (page.isEmpty()) {
    PrintError(io,
               QStringLiteral("the user's manual is not installed (Quillet.html was not found beside quillet-cli)"));
    return kExitFailed;
  }
  io.out << "The user's manual of Quillet and quillet-cli:\n  " << QUrl::fromLocalFile(page).toString()
         << "\nOpen it in a web browser, for example: xdg-open " << page << "\n"
         << "Each command's arguments: quillet-cli COMMAND --help\n";
  io.out.flush();
  return kExitOk;
}

}  // namespace cli
