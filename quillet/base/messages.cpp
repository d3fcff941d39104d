/*
 * Turns failures into text and shows them. ReportOf makes a report from a Failure, LinesOf formats
 * its two texts from one shared argument list, and ReportError shows them in a styled box or,
 * failing that, in plain ones. FailureText stops at the lines, for callers that print them.
 * SetErrorInfo and AppendErrorReason show nothing: they fill the error record kept by the common
 * library.
 */
#include "quillet/base/messages.h"

#include "libs/common/common_strings.h"
#include "libs/common/error_slot.h"
#include "libs/common/styled_box.h"
#include "libs/dialogs/modal.h"
#include "libs/platform/wait_cursor.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"

#include <vector>

namespace base {

using namespace quillet;

namespace {

// Cuts the main text before its arguments go in, so the finished line can be longer;
// kErrorInfoLimit cuts after formatting.
constexpr int kMainTextLimit = 256;
constexpr int kErrorInfoLimit = 263;

// Second texts below 20000 are common strings, the others the program's own.
QString LoadSecondText(int id) {
  // An unknown id yields the general "unknown error" string rather than a blank second line.
  bool found = false;
  QString text = LoadMessageText(id, &found);
  return found ? text : QuilletString(IDS_UNKNOWN_ERROR);
}

}  // namespace

// The id alone picks the table: from IDS_FIRST_PROGRAM_STRING up the program's own, below it the
// common one. A missing string gives empty text and sets *found to false.
QString LoadMessageText(int id, bool* found) {
  bool ok = false;
  QString text;
  if (id >= IDS_FIRST_PROGRAM_STRING) text = QuilletString(id, &ok);
  else ok = common::c32GetString(id, text);
  if (found) *found = ok;
  return ok ? text : QString();
}

namespace {

// The box a failure shows: the system's reason becomes the second text "%s." after the
// arguments of the main text.
ErrorReport ReportOf(const Failure& f) {
  ErrorReport report{.id = f.id,
                     .secondId = f.secondId,
                     .module = f.module,
                     .location = f.location,
                     .detail = f.detail,
                     .showCodes = f.showCodes,
                     .args = f.args};
  // An explicit second text wins, and the reason is then left out. Otherwise the reason goes last
  // in the arguments, so args should hold just what the main text consumes. With args {"a.gif"}
  // and a main text using one, used becomes 1 and the second text gets the reason.
  if (!f.reason.isEmpty() && f.secondId == 0) {
    report.secondId = IDS_SYSTEM_REASON;
    report.args.push_back(f.reason);
  }
  return report;
}

// One pass over both texts: the main text takes the arguments first.
FailureLines LinesOf(const ErrorReport& report) {
  common::MsgArgs all(report.args);
  size_t used = 0;
  FailureLines lines;
  lines.main = common::FormatText(QuilletString(report.id).left(kMainTextLimit), all, &used);
  if (report.secondId) lines.second = common::FormatText(LoadSecondText(report.secondId), all.subspan(used));
  return lines;
}

}  // namespace

void ShowFailure(QWidget* owner, const Failure& failure) { ReportError(owner, ReportOf(failure)); }

void ShowMessages(QWidget* owner, const Outcome& outcome) {
  // The result flag isn't looked at, so notices of a successful operation are shown too.
  for (const Failure& f : outcome.messages) ShowFailure(owner, f);
}

FailureLines FailureText(const Failure& failure) { return LinesOf(ReportOf(failure)); }

int ReportError(QWidget* owner, const ErrorReport& report) {
  const int id = report.id;
  unsigned style = report.style;
  if (!owner) owner = MainWindow();
  platform::CArrowCursor cursor;  // the user must answer the box, even in a long step
  if (style == 0) style = win::MB_ICONEXCLAMATION;

  const FailureLines lines = LinesOf(report);
  const QString& mainText = lines.main;
  const QString& secondText = lines.second;

  common::ErrorBoxRecord record;
  record.owner = owner;
  record.caption = QuilletString(IDS_APP_TITLE);
  // The added bit goes to the styled box only; the plain boxes below get the style without it.
  record.style = style | 0x80000000u;
  record.mainText = mainText;
  record.id = id;
  record.module = report.module;
  record.location = report.location;
  record.detail = report.detail;
  record.showCodes = report.showCodes;
  record.secondText = secondText;
  // 0 means no box was answered, either for lack of an owner or because the styled box returned 0;
  // both lead to the plain boxes.
  int answer = owner ? common::c32ShowMb(record) : 0;
  if (answer != 0) return answer;

  // No window to own a styled box: plain boxes, the second line in a box of its own.
  answer = dialogs::Modal().MessageBox(nullptr, mainText, record.caption, style);
  // When there are two boxes, the caller gets the answer to the second.
  if (!secondText.isEmpty()) answer = dialogs::Modal().MessageBox(nullptr, secondText, record.caption, style);
  return answer;
}

void SetErrorInfo(int id, int module, int location, int detail, std::initializer_list<MsgArg> args) {
  bool found = false;
  QString format = LoadMessageText(id, &found);
  QString text = found ? common::FormatText(format, common::MsgArgs(args.begin(), args.size())).left(kErrorInfoLimit)
                       : QuilletString(IDS_UNKNOWN_ERROR);
  common::c32SetDLLErrInfo(text, id, 1, module, location, detail);
}

void AppendErrorReason(const QString& reason) {
  const common::DllErrorInfo& info = common::c32GetDLLErrInfo();
  // Does nothing unless an error is already recorded, so call it after SetErrorInfo.
  if (reason.isEmpty() || !info.set) return;
  // Adds the space and full stop itself and keeps the recorded codes; the longer text isn't cut
  // again.
  common::c32SetDLLErrInfo(info.text + QLatin1Char(' ') + reason + QLatin1Char('.'), info.id, info.flag, info.module,
                           info.location, info.detail);
}

}  // namespace base
