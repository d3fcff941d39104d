/*
 * Wraps stdout and stderr in text streams, drops the program name and returns Run's exit code.
 */
#include "quillet/cli/cli.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  cli::Io io{out, err};
  return cli::Run(QCoreApplication::arguments().mid(1), io);
}
