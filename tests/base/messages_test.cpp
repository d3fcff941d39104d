/*
 * Checks how error reports turn string ids and arguments into message boxes, and how the error
 * slot records the same kind of text. A ScriptedModal holds the answers, queued before ReportError
 * is called, and keeps the boxes shown so that their text, caption and style can be compared.
 * Whether an owner is passed decides between one styled box and two plain ones. SetErrorInfo shows
 * no box in these checks; its result is read through c32GetDLLErrInfo.
 */
#include "quillet/base/messages.h"

#include "libs/common/common_strings.h"
#include "libs/common/error_slot.h"
#include "libs/platform/win_types.h"
#include "quillet/resources/quillet_ids.h"
#include "quillet/resources/string_table.h"
#include "tests/support/scripted_modal.h"

#include <gtest/gtest.h>

using namespace quillet;

class QWidget;

namespace {
// The tests compare against resource texts, so the hook for the string table is registered during
// static initialization, ahead of the test bodies.
testsupport::TestHookRegistrar g_strings(&InstallQuilletStrings);

// Any non-null owner makes the styled box show; engine tests have no widgets, so a fake
// pointer stands in (it is only passed through to the scripted modal).
QWidget* FakeOwner() { return reinterpret_cast<QWidget*>(0x1); }

TEST(ReportError, MainTextConsumesArgumentsBeforeSecondText) {
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK);
  // IDS_CANNOT_OPEN takes the file name; IDS_INTEGER_RANGE (as second text) takes the two numbers after it.
  int answer = base::ReportError(FakeOwner(), {.id = IDS_CANNOT_OPEN,
                                               .secondId = IDS_INTEGER_RANGE,
                                               .module = errloc::kModuleFile,
                                               .location = errloc::kLocOpen,
                                               .detail = 2,
                                               .args = {"a.gif", 1, 99}});
  EXPECT_EQ(answer, win::IDOK);
  // Both texts share one box, joined by a line break, so a single scripted answer is enough.
  ASSERT_EQ(modal.Messages().size(), 1u);
  EXPECT_EQ(modal.Messages()[0].text,
            "Unable to open the file 'a.gif'.\nPlease input an integer value between 1 and 99.");
  EXPECT_EQ(modal.Messages()[0].caption, "Quillet");
  // No style was passed, so the exclamation icon is the default. The mask leaves out the button
  // bits.
  EXPECT_EQ(modal.Messages()[0].style & win::MB_ICONMASK, win::MB_ICONEXCLAMATION);
}

TEST(ReportError, WithoutAnyWindowShowsTwoPlainBoxesAndReturnsTheLastAnswer) {
  testsupport::ScriptedModal modal;
  // The boxes are expected in this order. The two answers differ so that the returned IDCANCEL can
  // have come from the second box alone.
  modal.ExpectMessage(win::IDOK, "Unable to open the file 'b.gif'.");
  modal.ExpectMessage(win::IDCANCEL, "not enough memory");
  int answer = base::ReportError(nullptr, {.id = IDS_CANNOT_OPEN,
                                           .secondId = common::kStrOutOfMemory,
                                           .style = win::MB_OKCANCEL,
                                           .module = errloc::kModuleFile,
                                           .location = errloc::kLocOpen,
                                           .detail = 1,
                                           .args = {"b.gif"}});
  EXPECT_EQ(answer, win::IDCANCEL);
  EXPECT_EQ(modal.Messages().size(), 2u);
}

TEST(ReportError, UnknownSecondTextFallsBackAndCodesAreShownOnRequest) {
  testsupport::ScriptedModal modal;
  modal.ExpectMessage(win::IDOK);
  // The second id has no text in the table, so the fallback sentence takes its place and the
  // report is still shown.
  base::ReportError(FakeOwner(), {.id = IDS_CANNOT_SAVE,
                                  .secondId = 29999,
                                  .module = errloc::kModuleFile,
                                  .location = errloc::kLocSave,
                                  .detail = 7,
                                  .showCodes = true,
                                  .args = {"c.gif"}});
  const QString text = modal.Messages().at(0).text;
  EXPECT_TRUE(text.contains("Unknown error.")) << text.toStdString();
  EXPECT_TRUE(text.contains("8801")) << text.toStdString();
  EXPECT_TRUE(text.contains("441")) << text.toStdString();
}

TEST(SetErrorInfo, RecordsFormattedTextCutTo263OrUnknownError) {
  QString longName(400, QLatin1Char('x'));
  base::SetErrorInfo(IDS_CANNOT_OPEN, errloc::kModuleRead, errloc::kLocReadCallback, 3, {longName});
  const auto& slot = common::c32GetDLLErrInfo();
  // The text before the name is 25 characters long, so 238 of the 400 x's remain and the closing
  // quote and full stop are cut off.
  EXPECT_EQ(slot.text.size(), 263);
  EXPECT_TRUE(slot.text.startsWith("Unable to open the file 'xxx"));
  EXPECT_EQ(slot.module, errloc::kModuleRead);
  EXPECT_EQ(slot.detail, 3);

  // An id without a text still overwrites the slot, so the long message from the call above does
  // not linger.
  base::SetErrorInfo(29998, 1, 2, 3);
  EXPECT_EQ(common::c32GetDLLErrInfo().text, "Unknown error.");
}

}  // namespace
