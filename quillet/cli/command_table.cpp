#include "quillet/cli/cli.h"
#include "quillet/cli/optimize_command.h"

namespace cli {

int RunInfo(const QStringList& args, Io& io);
int RunResave(const QStringList& args, Io& io);
int RunHelp(const QStringList& args, Io& io);

const std::vector<Command>& Commands() {
  static const std::vector<Command> kCommands = {
      {"info", "FILE [--json]", "describe FILE as the editor sees it", RunInfo},
      {"resave", "FILE -o OUT|- [--no-comments] [--no-names] [--force]", "open FILE and save it as the editor does", RunResave},
      {"optimize", OptimizeUsage(), "write an optimised copy of IN and report the saving", RunOptimize},
      {"help", "", "show where the user's manual is", RunHelp},
  };
  return kCommands;
}

}  // namespace cli
