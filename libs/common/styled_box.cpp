/*
 * Joins the record's texts and optional codes into one string for the modal message box.
 */
#include "libs/common/styled_box.h"

#include "libs/dialogs/modal.h"

namespace common {

int c32ShowMb(const ErrorBoxRecord& r) {
  if (!r.owner) return 0;
  QString text = r.mainText;
  if (!r.secondText.isEmpty()) text += QLatin1Char('\n') + r.secondText;
  // Id 12 with codes 3, 4, 5 adds "(12: 3-4-5)".
  if (r.showCodes) text += QStringLiteral("\n\n(%1: %2-%3-%4)").arg(r.id).arg(r.module).arg(r.location).arg(r.detail);
  return dialogs::Modal().MessageBox(r.owner, text, r.caption, r.style & 0x7FFFFFFFu);
}

}  // namespace common
