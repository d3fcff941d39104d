/*
 * Describes four small dialogs as constant data: number, caption, size, and a list of controls
 * with id, kind, text, position and size. Each function builds its template on the first call and
 * afterwards returns a reference to that same object, which lasts until the program ends. Code
 * that handles a dialog finds its controls by the ids given here, so an id changed in a template
 * must change there too. The functions share no state and can be called in any order.
 */
#include "quillet/resources/palette_templates.h"

#include "libs/platform/win_types.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace templates {
namespace {
using K = dialogs::ControlKind;
// Several controls may carry this number at once, so it cannot serve to look one up.
constexpr int kStatic = -1;  // a label nothing refers to
}  // namespace

// The buttons line up from the right: OK spans 110 to 160, Cancel 164 to 214, which leaves 6 units
// of the width of 220.
const dialogs::DialogTemplate& ConfirmPalette() {
  static const dialogs::DialogTemplate t{
      IDD_CONFIRM_PALETTE,
      "Confirm Palette Operation",
      220,
      64,
      false,
      {
          {kStatic, K::Label, "Undoing this Palette operation is not supported. Do you want to continue?", 10, 8, 200,
           18},
          {IDC_SHOW_CONFIRMATION, K::CheckBox, "&Show this message next time", 10, 28, 150, 10},
          {win::IDOK, K::DefPushButton, "OK", 110, 44, 50, 14},
          {win::IDCANCEL, K::PushButton, "Cancel", 164, 44, 50, 14},
      }};
  return t;
}

// The spin sits flush against the number: the edit starts at 96 and is 26 wide, so the spin starts
// at 122. A null text marks a control whose contents do not come from the template.
const dialogs::DialogTemplate& AddColors() {
  static const dialogs::DialogTemplate t{IDD_ADD_COLORS,
                                         "Add",
                                         170,
                                         58,
                                         false,
                                         {
                                             {kStatic, K::Label, "Colors to add:", 8, 10, 86, 9},
                                             {IDC_ADD_COUNT, K::NumberEdit, nullptr, 96, 8, 26, 12},
                                             {IDC_ADD_SPIN, K::Spin, nullptr, 122, 8, 8, 12},
                                             {IDC_ADD_RANGE, K::Label, nullptr, 134, 10, 32, 9},
                                             {win::IDOK, K::DefPushButton, "OK", 60, 36, 50, 14},
                                             {win::IDCANCEL, K::PushButton, "Cancel", 114, 36, 50, 14},
                                         }};
  return t;
}

// The ids are unique only within this dialog: IDC_GRADIENT_FROM and IDC_ADD_RANGE are both 1261,
// so look controls up through their own dialog.
const dialogs::DialogTemplate& Gradient() {
  static const dialogs::DialogTemplate t{IDD_GRADIENT,
                                         "Gradient",
                                         150,
                                         56,
                                         false,
                                         {
                                             {IDC_GRADIENT_FROM_LABEL, K::Label, "From:", 8, 11, 22, 9},
                                             {IDC_GRADIENT_FROM, K::Custom, nullptr, 32, 8, 44, 16},
                                             {IDC_GRADIENT_TO_LABEL, K::Label, "To:", 8, 33, 22, 9},
                                             {IDC_GRADIENT_TO, K::Custom, nullptr, 32, 30, 44, 16},
                                             {win::IDOK, K::DefPushButton, "OK", 94, 8, 50, 14},
                                             {win::IDCANCEL, K::PushButton, "Cancel", 94, 26, 50, 14},
                                         }};
  return t;
}

// The radio buttons step by 13 units from 17 to 82; the last ends at 92, inside the group box that
// ends at 95. Their ids are not one run, since brightness is 1234 after saturation's 1216, so a
// sort key cannot be computed from an id by subtraction.
const dialogs::DialogTemplate& SortBy() {
  static const dialogs::DialogTemplate t{IDD_SORT_BY,
                                         "Sort by",
                                         140,
                                         100,
                                         false,
                                         {
                                             {kStatic, K::GroupBox, "Sort by", 7, 5, 72, 90},
                                             {IDC_SORT_RED, K::AutoRadio, "&R channel", 14, 17, 60, 10},
                                             {IDC_SORT_GREEN, K::AutoRadio, "&G channel", 14, 30, 60, 10},
                                             {IDC_SORT_BLUE, K::AutoRadio, "&B channel", 14, 43, 60, 10},
                                             {IDC_SORT_HUE, K::AutoRadio, "&Hue", 14, 56, 60, 10},
                                             {IDC_SORT_SATURATION, K::AutoRadio, "&Saturation", 14, 69, 60, 10},
                                             {IDC_SORT_BRIGHTNESS, K::AutoRadio, "Bright&ness", 14, 82, 60, 10},
                                             {win::IDOK, K::DefPushButton, "OK", 84, 9, 50, 14},
                                             {win::IDCANCEL, K::PushButton, "Cancel", 84, 27, 50, 14},
                                         }};
  return t;
}

}  // namespace templates
