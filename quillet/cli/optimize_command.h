#pragma once
// quillet-cli optimize IN -o OUT [options]: the optimiser without its wizard.
#include "quillet/cli/cli.h"

namespace cli {

int RunOptimize(const QStringList& args, Io& io);
// The arguments after the command's name, for --help.
const char* OptimizeUsage();

}  // namespace cli
