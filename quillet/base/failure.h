#pragma once
// Failures travel as values. The engine (document, undo list, preview file) never shows a
// box: an operation that can fail hands back what went wrong, and the program's top layer
// (the editor's windows, quillet-cli, the preview dialog) shows it once, as a box or as
// stderr lines (quillet/base/messages.h: ReportError, FailureText).
#include "libs/common/format_text.h"

#include <QString>
#include <vector>

namespace base {

struct Failure {
  int id = 0;        // the main text: a program string (>= 20000) or a common string
  int secondId = 0;  // the second text; 0: none, or the system's reason when there is one
  int module = 0;    // where it happened (errloc::), recorded with the box
  int location = 0;
  int detail = 0;
  bool showCodes = false;              // the box shows module, location and detail
  std::vector<common::MsgArg> args{};  // the main text consumes them first, the second the rest
  QString reason{};                    // the system's reason ("No space left on device"), without a full stop
};

// What an operation that can fail hands back: whether it did what was asked, and what the
// user is to be told, in order (failures, or the notice of an operation that went through,
// such as a file that ends early).
struct Outcome {
  bool ok = true;
  std::vector<Failure> messages{};

  explicit operator bool() const { return ok; }
  static Outcome Failed(Failure failure) { return {false, {std::move(failure)}}; }
  // Appends what `later` says and takes its result.
  Outcome& Then(Outcome later) {
    ok = later.ok;
    for (Failure& f : later.messages) messages.push_back(std::move(f));
    return *this;
  }
};

}  // namespace base
