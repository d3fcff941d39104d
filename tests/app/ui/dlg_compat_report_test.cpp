#include "libs/platform/win_types.h"
#include "quillet/base/settings.h"
#include "quillet/app/ui/dlg_compat_report.h"
#include "quillet/resources/string_table.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QTest>

namespace {

testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

const int kProblemIds[] = {1205, 1206, 1207, 1314, 1208};

struct LayoutCase {
  const char* name;
  CompatibilityProblems problems;
  std::vector<int> shown;
};

TEST(CompatReport, ShownButtonsArePackedFromTheTop) {
  const LayoutCase cases[] = {
      {"all", {true, true, true, true, true}, {1205, 1206, 1207, 1314, 1208}},
      {"interlaced and comments", {.interlaced = true, .manyComments = true}, {1207, 1208}},
      {"user input only", {.userInput = true}, {1314}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    CDlgCompatReport dlg(c.problems);
    ASSERT_TRUE(dlg.Create());
    const QRect first = dlg.TemplateRect(1205);
    const int s = dlg.TemplateRect(1206).top() - (first.top() + first.height());
    ASSERT_GT(s, 0);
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
    QWidget* check = dlg.GetDlgItem(1212);
    EXPECT_EQ(check->y(), y);
    QWidget* ok = dlg.GetDlgItem(win::IDOK);
    EXPECT_EQ(ok->y(), check->y() + check->height() + 2 * s);
    EXPECT_EQ(dlg.GetDlgItem(1213)->y(), ok->y());
    EXPECT_EQ(dlg.height(), ok->y() + ok->height() + 4 * s);
    dlg.EndDialog(win::IDCANCEL);
  }
}

TEST(CompatReport, ButtonsAndCheckBox) {
  ResetSettingsToDefaults();
  ASSERT_TRUE(Settings().ShowCompatibilityReport());
  struct Case {
    int button;
    int result;
  };
  for (const Case c : {Case{win::IDOK, win::IDOK}, Case{1213, win::IDCANCEL}}) {
    CDlgCompatReport dlg({.localPalette = true});
    ASSERT_TRUE(dlg.Create());
    auto* check = dlg.Item<QCheckBox>(1212);
    check->click();
    EXPECT_FALSE(Settings().ShowCompatibilityReport()) << "checked: no report next time";
    check->click();
    EXPECT_TRUE(Settings().ShowCompatibilityReport());
    dlg.Item<QAbstractButton>(c.button)->click();
    EXPECT_EQ(dlg.result(), c.result);
  }
  CDlgCompatReport dlg({.localPalette = true});
  ASSERT_TRUE(dlg.Create());
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), win::IDCANCEL);
}

TEST(CompatReport, ProblemButtonOpensHelp) {
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK, "No help is installed");
  CDlgCompatReport dlg({.previousState = true});
  ASSERT_TRUE(dlg.Create());
  dlg.Item<QAbstractButton>(1206)->click();
  EXPECT_TRUE(modal.AllUsed());
  EXPECT_TRUE(dlg.isVisible()) << "help does not end the dialog";
  dlg.EndDialog(win::IDCANCEL);
}

}  // namespace
