/*
 * Checks the compatibility report dialog by creating it without running it modally, then reading
 * its geometry or clicking its items. The problem flags passed to the constructor decide which
 * buttons are visible, and the controls below move up to close the gaps. The "don't show" box
 * writes straight to the global settings, so the test that clicks it resets them first. Dialogs
 * left open by a test are closed with EndDialog.
 */
#include "quillet/app/ui/dlg_compat_report.h"
#include "libs/platform/win_types.h"
#include "quillet/base/settings.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QTest>

using namespace quillet;

namespace {

testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// The full set of problem buttons, needed to check that those missing from a case's shown list are
// hidden.
const int kProblemIds[] = {IDC_COMPAT_LOCAL_PALETTE, IDC_COMPAT_PREVIOUS_STATE, IDC_COMPAT_INTERLACED,
                           IDC_COMPAT_USER_INPUT, IDC_COMPAT_COMMENTS};

struct LayoutCase {
  const char* name;
  document::CompatibilityProblems problems;
  std::vector<int> shown;
};

TEST(CompatReport, ShownButtonsArePackedFromTheTop) {
  const LayoutCase cases[] = {
      {"all",
       {true, true, true, true, true},
       {IDC_COMPAT_LOCAL_PALETTE, IDC_COMPAT_PREVIOUS_STATE, IDC_COMPAT_INTERLACED, IDC_COMPAT_USER_INPUT,
        IDC_COMPAT_COMMENTS}},
      {"interlaced and comments",
       {.interlaced = true, .manyComments = true},
       {IDC_COMPAT_INTERLACED, IDC_COMPAT_COMMENTS}},
      {"user input only", {.userInput = true}, {IDC_COMPAT_USER_INPUT}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    CDlgCompatReport dlg(c.problems);
    ASSERT_TRUE(dlg.Create());
    const QRect first = dlg.TemplateRect(IDC_COMPAT_LOCAL_PALETTE);
    // The gap between the first two buttons in the template is the unit for the whole expected
    // layout. It is read from the template, as the first button may be hidden in the dialog
    // itself.
    const int s = dlg.TemplateRect(IDC_COMPAT_PREVIOUS_STATE).top() - (first.top() + first.height());
    ASSERT_GT(s, 0);
    // This walks down the expected positions: a shown button sits at y, which then moves by its
    // height plus the gap. With interlaced and comments alone, interlaced takes the first button's
    // place.
    int y = first.top();
    for (int id : c.shown) {
      QWidget* w = dlg.GetDlgItem(id);
      EXPECT_TRUE(w->isVisible()) << id;
      EXPECT_EQ(w->y(), y) << id;
      y += w->height() + s;
    }
    for (int id : kProblemIds) {
      if (std::find(c.shown.begin(), c.shown.end(), id) == c.shown.end()) {
        EXPECT_FALSE(dlg.GetDlgItem(id)->isVisible()) << id;
      }
    }
    QWidget* check = dlg.GetDlgItem(IDC_COMPAT_DONT_SHOW);
    // After the loop y is the slot just below the last shown button, so the check box follows with
    // the ordinary gap.
    EXPECT_EQ(check->y(), y);
    QWidget* ok = dlg.GetDlgItem(win::IDOK);
    EXPECT_EQ(ok->y(), check->y() + check->height() + 2 * s);
    EXPECT_EQ(dlg.GetDlgItem(IDC_COMPAT_ABORT)->y(), ok->y());
    EXPECT_EQ(dlg.height(), ok->y() + ok->height() + 4 * s);
    dlg.EndDialog(win::IDCANCEL);
  }
}

TEST(CompatReport, ButtonsAndCheckBox) {
  base::ResetSettingsToDefaults();
  // The clicks below toggle the box, so they have the expected meaning only if the report starts
  // switched on.
  ASSERT_TRUE(base::Settings().ShowCompatibilityReport());
  struct Case {
    int button;
    int result;
  };
  // Abort ends with IDCANCEL, the same result as Escape, so a caller cannot tell the two apart.
  for (const Case c : {Case{win::IDOK, win::IDOK}, Case{IDC_COMPAT_ABORT, win::IDCANCEL}}) {
    CDlgCompatReport dlg({.localPalette = true});
    ASSERT_TRUE(dlg.Create());
    auto* check = dlg.Item<QCheckBox>(IDC_COMPAT_DONT_SHOW);
    check->click();
    // The setting follows the click at once and does not wait for the dialog to close.
    EXPECT_FALSE(base::Settings().ShowCompatibilityReport()) << "checked: no report next time";
    check->click();
    EXPECT_TRUE(base::Settings().ShowCompatibilityReport());
    dlg.Item<QAbstractButton>(c.button)->click();
    EXPECT_EQ(dlg.result(), c.result);
  }
  CDlgCompatReport dlg({.localPalette = true});
  ASSERT_TRUE(dlg.Create());
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), win::IDCANCEL);
}

TEST(CompatReport, ProblemButtonOpensHelp) {
  // The modal must exist before the click, since the message box is answered while the click is
  // being handled.
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK, "No help is installed");
  CDlgCompatReport dlg({.previousState = true});
  ASSERT_TRUE(dlg.Create());
  dlg.Item<QAbstractButton>(IDC_COMPAT_PREVIOUS_STATE)->click();
  EXPECT_TRUE(modal.AllUsed());
  EXPECT_TRUE(dlg.isVisible()) << "help does not end the dialog";
  dlg.EndDialog(win::IDCANCEL);
}

}  // namespace
