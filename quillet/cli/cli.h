#pragma once
// quillet-cli: the editor's engine without a window, for scripts and measurements.
#include "quillet/cli/options.h"

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

class CAGDoc;
namespace base {
struct Failure;
}

namespace cli {

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;  // unreadable input, failed save
constexpr int kExitUsage = 2;

struct Io {
  QTextStream& out;
  QTextStream& err;
};

struct Command {
  const char* name;
  const char* usage;            // arguments after the name, for --help
  const char* summary;          // one line
  std::vector<Option> options;  // what the command accepts besides its arguments
  int (*run)(const ParsedArgs& args, Io& io);
};

// The table of commands (command_table.cpp).
const std::vector<Command>& Commands();

// Runs quillet-cli with its arguments (program name excluded); returns the exit code.
int Run(const QStringList& args, Io& io);

// Prints "quillet-cli: usage: quillet-cli NAME USAGE" for the command of that name and
// returns kExitUsage.
int UsageError(Io& io, const char* name);

// The path to write for an output argument: "-" is standard output.
QString OutputPath(const QString& arg);

// Prints "quillet-cli: <text>" as one line on the error stream.
void PrintError(Io& io, const QString& text);

// The box the editor would show as one PrintError line: its main text, then its second.
void PrintFailure(Io& io, const base::Failure& failure);

// Opens `path` as the editor does. On failure the editor's message has been printed (one
// line) and the result is false.
bool OpenDocument(CAGDoc& doc, const QString& path, Io& io);
// While it lives, the failures printed on the calling thread (PrintFailure) go to `io` instead
// of the command's streams: each worker of a batch keeps the lines of its own file together.
class CMessageCapture {
 public:
  explicit CMessageCapture(Io& io);
  ~CMessageCapture();
  CMessageCapture(const CMessageCapture&) = delete;
  CMessageCapture& operator=(const CMessageCapture&) = delete;

 private:
  Io* m_previous;
};

// The exit code after a failed OpenDocument: kExitFailed, or the document's own code when
// not even an empty document could be made.
int OpenFailureExit(const CAGDoc& doc);

}  // namespace cli
