/*
 * Lists the compatibility problems found in a document as a column of buttons and reports whether
 * the user wants to go on. RunCompatReport builds the dialog on its own copy of the problem flags;
 * OnInitDialog then has Layout hide the buttons whose flag is unset and close the gaps. A click on
 * a problem button opens its help topic and leaves the dialog open, while Continue and Abort end
 * it with a result that RunCompatReport turns into a bool. The kButtons table ties each button to
 * its flag and topic, and both Layout and OnCommand walk it.
 */
#include "quillet/app/ui/dlg_compat_report.h"

#include "libs/dialogs/ui/win_help.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/settings.h"
#include "quillet/resources/quillet_ids.h"

#include <utility>

using namespace quillet;
using namespace editor;

namespace {

using dialogs::ControlKind;

// Problem buttons in the order they are shown, with their help contexts.
struct ProblemButton {
  int id;
  bool document::CompatibilityProblems::*flag;
  int helpContext;
};
// Layout packs in the order of these rows, so they should follow the template from top to bottom.
// Each id needs a control in the template, because Layout uses what GetDlgItem returns without a
// null test.
constexpr ProblemButton kButtons[] = {
    {IDC_COMPAT_LOCAL_PALETTE, &document::CompatibilityProblems::localPalette, HID_COMPAT_LOCAL_PALETTE},
    {IDC_COMPAT_PREVIOUS_STATE, &document::CompatibilityProblems::previousState, HID_COMPAT_PREVIOUS_STATE},
    {IDC_COMPAT_INTERLACED, &document::CompatibilityProblems::interlaced, HID_COMPAT_INTERLACED},
    {IDC_COMPAT_USER_INPUT, &document::CompatibilityProblems::userInput, HID_COMPAT_USER_INPUT},
    {IDC_COMPAT_COMMENTS, &document::CompatibilityProblems::manyComments, HID_COMPAT_COMMENTS},
};

}  // namespace

const dialogs::DialogTemplate& editor::CompatReportTemplate() {
  static const dialogs::DialogTemplate kTemplate{
      IDD_COMPAT_REPORT,
      "Compatibility Report",
      220,
      182,
      false,
      {
          {-1, ControlKind::Label,
           "When saving the current GIF file, Frondel found compatibility problems in the file. Please click on "
           "each item for more information.",
           7, 7, 206, 26},
          {IDC_COMPAT_LOCAL_PALETTE, ControlKind::PushButton, "Some image layers use Local Palette", 7, 40, 206, 14},
          {IDC_COMPAT_PREVIOUS_STATE, ControlKind::PushButton, "Some image layers use 'To previous state' method", 7,
           58, 206, 14},
          {IDC_COMPAT_INTERLACED, ControlKind::PushButton, "Some image layers are set as 'Interlaced'", 7, 76, 206, 14},
          {IDC_COMPAT_USER_INPUT, ControlKind::PushButton, "Some image layers are set as 'Wait for user input'", 7, 94,
           206, 14},
          {IDC_COMPAT_COMMENTS, ControlKind::PushButton, "More than one comment block", 7, 112, 206, 14},
          {IDC_COMPAT_DONT_SHOW, ControlKind::CheckBox, "&Do not show this dialog box next time.", 7, 132, 206, 10},
          {win::IDOK, ControlKind::DefPushButton, "&Continue", 50, 150, 50, 14},
          {IDC_COMPAT_ABORT, ControlKind::PushButton, "&Abort", 120, 150, 50, 14},
      }};
  return kTemplate;
}

CDlgCompatReport::CDlgCompatReport(const document::CompatibilityProblems& problems, QWidget* owner)
    : CDialogBase(CompatReportTemplate(), owner), m_problems(problems) {
  setWindowFlag(Qt::WindowCloseButtonHint, false);  // the Close item is greyed
}

bool CDlgCompatReport::OnInitDialog() {
  // The flags are set in the constructor and do not change afterwards, so one layout is enough.
  Layout();
  return true;
}

// Shown problem buttons are packed from the place of the first one, each s below the one
// before (s: the template's gap between the first two); the check box, the two buttons and
// the dialog's bottom edge follow at s, 2·s and 4·s.
void CDlgCompatReport::Layout() {
  const QRect first = TemplateRect(IDC_COMPAT_LOCAL_PALETTE);
  const int s = TemplateRect(IDC_COMPAT_PREVIOUS_STATE).top() - (first.top() + first.height());
  int y = first.top();
  // Starting one gap above the first button means that with no flag set, bottom + s is the first
  // button's own top, and the check box lands there.
  int bottom = y - s;  // bottom edge of the last shown button (none yet)
  for (const ProblemButton& b : kButtons) {
    QWidget* w = GetDlgItem(b.id);
    const bool shown = m_problems.*b.flag;
    w->setVisible(shown);
    if (!shown) continue;
    w->move(w->x(), y);
    bottom = y + w->height();
    y = bottom + s;
  }
  QWidget* check = GetDlgItem(IDC_COMPAT_DONT_SHOW);
  check->move(check->x(), bottom + s);
  const int buttonsTop = check->y() + check->height() + 2 * s;
  for (int id : {win::IDOK, int(IDC_COMPAT_ABORT)}) GetDlgItem(id)->move(GetDlgItem(id)->x(), buttonsTop);
  // In template units s is 58 - (40 + 14) = 4. With only interlaced and manyComments set, the
  // buttons go to 40 and 58, the check box to 76, Continue and Abort to 76 + 10 + 8 = 94, and the
  // height becomes 94 + 14 + 16 = 124.
  const int height = buttonsTop + GetDlgItem(win::IDOK)->height() + 4 * s;
  setFixedSize(width(), height);
}

bool CDlgCompatReport::OnCommand(int id, int code) {
  for (const ProblemButton& b : kButtons) {
    if (id == b.id) {
      platform::WinHelp(this, base::Settings().helpFilePath, platform::HELP_CONTEXT, b.helpContext);
      return true;
    }
  }
  if (id == IDC_COMPAT_DONT_SHOW) {
    // The box is worded as a negative, so a tick clears the option. It is stored at the click, and
    // a later Abort does not take it back.
    base::Settings().SetBit(OPT_SHOW_COMPATIBILITY_REPORT, !IsItemChecked(IDC_COMPAT_DONT_SHOW));
    return true;
  }
  if (id == IDC_COMPAT_ABORT) {
    EndDialog(win::IDCANCEL);
    return true;
  }
  return CDialogBase::OnCommand(id, code);
}

bool editor::RunCompatReport(const document::CompatibilityProblems& problems, QWidget* owner) {
  CDlgCompatReport dlg(problems, owner);
  // Any result other than IDOK counts as a stop, so the IDCANCEL from Abort gives false.
  return dlg.DoModal() == win::IDOK;
}
