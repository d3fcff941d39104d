#include "quillet/base/messages.h"

#include "libs/common/error_slot.h"
#include "libs/platform/win_types.h"
#include "quillet/resources/string_table.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

class QWidget;

namespace {
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// Any non-null owner makes the styled box show; engine tests have no widgets, so a fake
// pointer stands in (it is only passed through to the scripted modal).
QWidget* FakeOwner() { return reinterpret_cast<QWidget*>(0x1); }

TEST(ReportError, MainTextConsumesArgumentsBeforeSecondText) {
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK);
  // 23001 takes the file name; 23003 (as second text) takes the two numbers after it.
  int answer = ReportError(FakeOwner(), {.id = 23001, .secondId = 23003, .module = 8801, .location = 335, .detail = 2,
                                          .args = {"a.gif", 1, 99}});
  EXPECT_EQ(answer, win::IDOK);
  ASSERT_EQ(modal.Messages().size(), 1u);
  EXPECT_EQ(modal.Messages()[0].text,
            "Unable to open the file 'a.gif'.\nPlease input an integer value between 1 and 99.");
  EXPECT_EQ(modal.Messages()[0].caption, "Quillet");
  EXPECT_EQ(modal.Messages()[0].style & win::MB_ICONMASK, win::MB_ICONEXCLAMATION);
}

TEST(ReportError, WithoutAnyWindowShowsTwoPlainBoxesAndReturnsTheLastAnswer) {
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK, "Unable to open the file 'b.gif'.");
  modal.ExpectMessage(win::IDCANCEL, "not enough memory");
  int answer = ReportError(nullptr, {.id = 23001, .secondId = 1001, .style = win::MB_OKCANCEL, .module = 8801,
                                      .location = 335, .detail = 1, .args = {"b.gif"}});
  EXPECT_EQ(answer, win::IDCANCEL);
  EXPECT_EQ(modal.Messages().size(), 2u);
}

TEST(ReportError, UnknownSecondTextFallsBackAndCodesAreShownOnRequest) {
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK);
  ReportError(FakeOwner(), 23002, 29999, 0, 8801, 441, 7, true, {"c.gif"});  // the positional form
  const QString text = modal.Messages().at(0).text;
  EXPECT_TRUE(text.contains("Unknown error.")) << text.toStdString();
  EXPECT_TRUE(text.contains("8801")) << text.toStdString();
  EXPECT_TRUE(text.contains("441")) << text.toStdString();
}

TEST(SetErrorInfo, RecordsFormattedTextCutTo263OrUnknownError) {
  QString longName(400, QLatin1Char('x'));
  SetErrorInfo(23001, 8802, 20, 3, {longName});
  const auto& slot = common::c32GetDLLErrInfo();
  EXPECT_EQ(slot.text.size(), 263);
  EXPECT_TRUE(slot.text.startsWith("Unable to open the file 'xxx"));
  EXPECT_EQ(slot.module, 8802);
  EXPECT_EQ(slot.detail, 3);

  SetErrorInfo(29998, 1, 2, 3);
  EXPECT_EQ(common::c32GetDLLErrInfo().text, "Unknown error.");
}

}  // namespace
