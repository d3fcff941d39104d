#include "quillet/app/ui/dlg_compat_report.h"

#include "libs/platform/ui/win_help.h"
#include "libs/platform/win_types.h"
#include "quillet/base/helpers.h"
#include "quillet/base/settings.h"

#include <utility>

namespace {

constexpr int kCompatReportBit = 18;  // option bit: show the report before saving

using platform::ControlKind;

// Problem buttons in the order they are shown, with their help contexts.
struct ProblemButton {
  int id;
  bool CompatibilityProblems::*flag;
  int helpContext;
};
constexpr ProblemButton kButtons[] = {
    {CDlgCompatReport::kIdLocalPalette, &CompatibilityProblems::localPalette, 1058},
    {CDlgCompatReport::kIdPreviousState, &CompatibilityProblems::previousState, 1059},
    {CDlgCompatReport::kIdInterlaced, &CompatibilityProblems::interlaced, 1060},
    {CDlgCompatReport::kIdUserInput, &CompatibilityProblems::userInput, 1062},
    {CDlgCompatReport::kIdComments, &CompatibilityProblems::manyComments, 1061},
};

}  // namespace

const platform::DialogTemplate& CompatReportTemplate() {
  static const platform::DialogTemplate kTemplate{
      273, "Compatibility Report", 220, 182, false,
      {
          {-1, ControlKind::Label,
           "When saving the current GIF file, Frondel found compatibility problems in the file. Please click on "
           "each item for more information.",
           7, 7, 206, 26},
          {1205, ControlKind::PushButton, "Some image layers use Local Palette", 7, 40, 206, 14},
          {1206, ControlKind::PushButton, "Some image layers use 'To previous state' method", 7, 58, 206, 14},
          {1207, ControlKind::PushButton, "Some image layers are set as 'Interlaced'", 7, 76, 206, 14},
          {1314, ControlKind::PushButton, "Some image layers are set as 'Wait for user input'", 7, 94, 206, 14},
          {1208, ControlKind::PushButton, "More than one comment block", 7, 112, 206, 14},
          {1212, ControlKind::CheckBox, "&Do not show this dialog box next time.", 7, 132, 206, 10},
          {1, ControlKind::DefPushButton, "&Continue", 50, 150, 50, 14},
          {1213, ControlKind::PushButton, "&Abort", 120, 150, 50, 14},
      }};
  return kTemplate;
}

CDlgCompatReport::CDlgCompatReport(const CompatibilityProblems& problems, QWidget* owner)
    : CDialogBase(CompatReportTemplate(), owner), m_problems(problems) {
  setWindowFlag(Qt::WindowCloseButtonHint, false);  // the Close item is greyed
}

bool CDlgCompatReport::OnInitDialog() {
  Layout();
  return true;
}

// Shown problem buttons are packed from the place of the first one, each s below the one
// before (s: the template's gap between the first two); the check box, the two buttons and
// the dialog's bottom edge follow at s, 2·s and 4·s.
void CDlgCompatReport::Layout() {
  const QRect first = TemplateRect(kIdLocalPalette);
  const int s = TemplateRect(kIdPreviousState).top() - (first.top() + first.height());
  int y = first.top();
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
  QWidget* check = GetDlgItem(kIdDontShow);
  check->move(check->x(), bottom + s);
  const int buttonsTop = check->y() + check->height() + 2 * s;
  for (int id : {win::IDOK, kIdAbort}) GetDlgItem(id)->move(GetDlgItem(id)->x(), buttonsTop);
  const int height = buttonsTop + GetDlgItem(win::IDOK)->height() + 4 * s;
  setFixedSize(width(), height);
}

bool CDlgCompatReport::OnCommand(int id, int code) {
  for (const ProblemButton& b : kButtons) {
    if (id == b.id) {
      platform::WinHelp(this, Settings().helpFilePath, platform::HELP_CONTEXT, b.helpContext);
      return true;
    }
  }
  if (id == kIdDontShow) {
    Settings().SetBit(kCompatReportBit, !IsItemChecked(kIdDontShow));
    return true;
  }
  if (id == kIdAbort) {
    EndDialog(win::IDCANCEL);
    return true;
  }
  return CDialogBase::OnCommand(id, code);
}

bool RunCompatReport(const CompatibilityProblems& problems, QWidget* owner) {
  CDlgCompatReport dlg(problems, owner);
  return dlg.DoModal() == win::IDOK;
}
