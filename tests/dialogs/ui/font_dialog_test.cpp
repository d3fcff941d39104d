// The font dialog's colour list and the face-name rule.
#include "libs/dialogs/modal.h"
#include "libs/dialogs/ui/qt_modal.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontDialog>

namespace {

TEST(FontDialog, TheColorListHoldsTheStandardColorsWithTheCurrentOneSelected) {
  QFontDialog dialog;
  dialog.setOption(QFontDialog::DontUseNativeDialog, true);
  QComboBox* list = dialogs::AddFontColorList(dialog, 0x0000FF);  // red
  ASSERT_EQ(list->count(), 16);
  EXPECT_EQ(list->currentText(), QStringLiteral("Red"));
  EXPECT_EQ(list->itemData(0).value<uint32_t>(), 0x000000u);
  EXPECT_EQ(list->itemData(15).value<uint32_t>(), 0xFFFFFFu);
  EXPECT_EQ(list->itemData(12).value<uint32_t>(), 0xFF0000u);  // blue is 0x00BBGGRR
  EXPECT_TRUE(dialog.isAncestorOf(list));

  QFontDialog other;
  // 0x123456 is not among the sixteen standard colours, so it is added as a seventeenth entry,
  // index 16, and selected. The caller's colour is therefore kept even when the list has no name
  // for it.
  QComboBox* custom = dialogs::AddFontColorList(other, 0x00123456);
  ASSERT_EQ(custom->count(), 17);
  EXPECT_EQ(custom->currentIndex(), 16);
  EXPECT_EQ(custom->currentData().value<uint32_t>(), 0x123456u);
  EXPECT_EQ(dialogs::StandardFontColorIndex(0x02C0C0C0), 8);  // flags in the top byte do not count
}

TEST(FontDialog, AFaceNameIsKeptUnlessAnotherFamilyIsPicked) {
  struct Row {
    const char* requested;
    const char* openedOn;
    const char* chosen;
    const char* result;
  };
  // If the chosen family equals the one the dialog opened on, ignoring case, the requested name
  // wins: "dejavu sans" matches "DejaVu Sans", so "Arial" stays though the dialog could only show
  // a substitute. A different family replaces it, and an empty request has no name to keep.
  const Row rows[] = {
      {"Arial", "Liberation Sans", "Liberation Sans", "Arial"},  // only the size changed
      {"Arial", "DejaVu Sans", "dejavu sans", "Arial"},
      {"Arial", "Liberation Sans", "DejaVu Serif", "DejaVu Serif"},
      {"", "DejaVu Sans", "DejaVu Sans", "DejaVu Sans"},
  };
  for (const Row& r : rows)
    EXPECT_EQ(dialogs::FaceNameAfterDialog(r.requested, r.openedOn, r.chosen), QString::fromUtf8(r.result)) << r.chosen;
}

}  // namespace
