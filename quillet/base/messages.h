#pragma once
// The editor's error and question box and its error recording.
//
// Message numbers of 20000 and above are the program's own strings; below 20000 they are
// common strings of the shared library. The main text consumes the caller's arguments
// first, the second text the ones after it.
#include "libs/common/format_text.h"
#include "quillet/base/failure.h"

#include <QString>
#include <initializer_list>
#include <vector>

class QWidget;

using common::MsgArg;

namespace base {

// One box by named fields; only `id` is needed:
//   ReportError(owner, {.id = 23002, .secondId = 1001, .module = errloc::kModuleFile,
//                       .location = errloc::kLocSave, .detail = 10, .showCodes = true, .args = {path}});
struct ErrorReport {
  int id = 0;          // the main text
  int secondId = 0;    // the second text; 0: none
  unsigned style = 0;  // win::MB_ buttons and icon; 0: an exclamation box with OK
  int module = 0;      // where it happened (errloc::), recorded with the box
  int location = 0;
  int detail = 0;
  bool showCodes = false;      // show module, location and detail in the box
  std::vector<MsgArg> args{};  // the main text consumes them first
};

// Shows the box and returns the button pressed (win::IDOK, IDYES, IDNO, IDCANCEL); owner
// null: the main window.
int ReportError(QWidget* owner, const ErrorReport& report);
// Shows a failure an operation handed back (an exclamation box with OK); the system's
// reason, when there is one and no second text was named, is the second line.
void ShowFailure(QWidget* owner, const Failure& failure);
// Each message of an outcome, in order.
void ShowMessages(QWidget* owner, const Outcome& outcome);

// The texts a failure's box shows: the main line and the second line (empty when none).
struct FailureLines {
  QString main;
  QString second;
};
FailureLines FailureText(const Failure& failure);

// Records an error in the shared error slot without showing anything.
void SetErrorInfo(int id, int module, int location, int detail, std::initializer_list<MsgArg> args = {});

// The system's reason for a failure ("%s."), shown as the second line of an error box.
constexpr int kMsgSystemReason = 23060;

// Adds the system's reason to the text recorded last in the error slot (nothing when empty).
void AppendErrorReason(const QString& reason);

// The text of a program string (>= 20000) or a common string (< 20000); empty when unknown.
QString LoadMessageText(int id, bool* found = nullptr);

}  // namespace base

// Module and location codes used with ReportError.
namespace errloc {
constexpr int kModuleFile = 8801;
constexpr int kLocOpen = 335;
constexpr int kLocSave = 441;
constexpr int kModuleRead = 8802;
constexpr int kLocReadCallback = 20;
constexpr int kLocPreviewRead = 24;
constexpr int kModuleCrop = 8804;
constexpr int kLocCrop = 41;
constexpr int kModuleOptimizer = 8821;
constexpr int kLocOptimizer1 = 290;
constexpr int kLocOptimizer2 = 695;
}  // namespace errloc
