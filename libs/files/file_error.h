#pragma once
// Why a save or a read of a named file did not happen, as this library knows it: no message
// of a program (the caller above puts its own text in front), only the system's words and
// its error number. Handed back in a text::Expected by the writers here.
#include "libs/text/expected.h"

#include <QString>

namespace files {

struct FileError {
  QString reason;    // plain words, naming the file where it helps ("'/tmp/x': Is a directory")
  int sysError = 0;  // errno, 0 when it was none of the system's
};

// Done, or why not.
using FileResult = text::Expected<void, FileError>;

}  // namespace files
