// The two dialogs of the document edits: File Properties and Crop.
#include "quillet/resources/templates.h"

#include "libs/platform/win_types.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace templates {
namespace {
using K = dialogs::ControlKind;
// Fixed texts carry no id in the program; these numbers only tell them apart in the tables.
constexpr int kStatic = 3000;
}  // namespace

// 301 x 136 units: the header's values above, the current frame's below; only the looping,
// the delay and the removal method can be changed.
const dialogs::DialogTemplate& Properties() {
  static const dialogs::DialogTemplate t{
      IDD_PROPERTIES,
      "Properties",
      301,
      136,
      false,
      {
          {kStatic + 1, K::GroupBox, "Global information", 7, 4, 287, 54},
          {kStatic + 2, K::Label, "Logical screen:", 14, 17, 72, 9},
          {kStatic + 3, K::Label, "Width:", 88, 17, 26, 9},
          {IDC_PROP_SCREEN_WIDTH, K::Label, nullptr, 116, 17, 26, 9},
          {kStatic + 4, K::Label, "Height:", 146, 17, 30, 9},
          {IDC_PROP_SCREEN_HEIGHT, K::Label, nullptr, 178, 17, 30, 9},
          {kStatic + 5, K::Label, "Background color:", 14, 29, 78, 9},
          {kStatic + 6, K::Label, "Index:", 94, 29, 24, 9},
          {IDC_PROP_BACKGROUND_INDEX, K::Label, nullptr, 120, 29, 20, 9},
          {IDC_PROP_BACKGROUND_SWATCH, K::Label, nullptr, 146, 28, 26, 10},
          {kStatic + 7, K::Label, "Looping:", 14, 42, 72, 9},
          {IDC_PROP_INFINITE, K::CheckBox, "In&finite", 88, 41, 50, 11},
          {IDC_PROP_LOOP_COUNT, K::NumberEdit, nullptr, 146, 40, 32, 12},
          {IDC_PROP_LOOP_SPIN, K::Spin, nullptr, 178, 40, 8, 12},
          {kStatic + 8, K::Label, "(0...65535)", 190, 42, 60, 9},
          {kStatic + 9, K::GroupBox, "Frame information", 7, 60, 287, 54},
          {kStatic + 10, K::Label, "Dimension:", 14, 73, 50, 9},
          {kStatic + 11, K::Label, "Width:", 66, 73, 26, 9},
          {IDC_PROP_FRAME_WIDTH, K::Label, nullptr, 94, 73, 20, 9},
          {kStatic + 12, K::Label, "Height:", 116, 73, 30, 9},
          {IDC_PROP_FRAME_HEIGHT, K::Label, nullptr, 148, 73, 20, 9},
          {kStatic + 13, K::Label, "X-offset:", 170, 73, 38, 9},
          {IDC_PROP_LEFT, K::Label, nullptr, 210, 73, 18, 9},
          {kStatic + 14, K::Label, "Y-offset:", 230, 73, 38, 9},
          {IDC_PROP_TOP, K::Label, nullptr, 270, 73, 20, 9},
          // The fields start where "Background color:" leaves room for the longest label of
          // the group, so that "Removal method:" fits without moving off the labels' edge.
          {kStatic + 15, K::Label, "Del&ay:", 14, 86, 40, 9},
          {IDC_PROP_DELAY, K::NumberEdit, nullptr, 94, 84, 32, 12},
          {IDC_PROP_DELAY_SPIN, K::Spin, nullptr, 126, 84, 8, 12},
          {kStatic + 16, K::Label, "(1/100th of a second)", 138, 86, 100, 9},
          {kStatic + 17, K::Label, "Rem&oval method:", 14, 99, 78, 9},
          {IDC_PROP_REMOVAL, K::DropList, nullptr, 94, 97, 110, 60},
          {win::IDOK, K::DefPushButton, "OK", 190, 118, 50, 14},
          {win::IDCANCEL, K::PushButton, "Cancel", 244, 118, 50, 14},
      }};
  return t;
}

// 340 x 200 units: the picture with the crop rectangle at the left, the zoom buttons, the
// read-outs and the commands at the right.
const dialogs::DialogTemplate& Crop() {
  static const dialogs::DialogTemplate t{
      IDD_CROP,
      "Crop",
      340,
      200,
      false,
      {
          {IDC_CROP_VIEW, K::Custom, nullptr, 7, 7, 210, 186},
          {ID_ACTUAL_SIZE, K::IconButton, "142;160,0,16,15", 224, 7, 13, 12},
          {ID_ZOOM_IN, K::IconButton, "142;64,0,16,15", 239, 7, 13, 12},
          {ID_ZOOM_OUT, K::IconButton, "142;144,0,16,15", 254, 7, 13, 12},
          // The read-outs hold a rectangle such as "(100, 100) - (1000x1000)" on one line.
          {kStatic + 20, K::Label, "Image size:", 224, 26, 110, 9},
          {IDC_CROP_FRAME_SIZE, K::Label, nullptr, 224, 36, 110, 9},
          {kStatic + 21, K::Label, "Crop rectangle:", 224, 50, 110, 9},
          {IDC_CROP_RECTANGLE, K::Label, nullptr, 224, 60, 110, 18},
          {kStatic + 22, K::Label, "Pointer:", 224, 82, 110, 9},
          {IDC_CROP_POINTER, K::Label, nullptr, 224, 92, 110, 9},
          {win::IDOK, K::DefPushButton, "OK", 280, 143, 54, 14},
          {win::IDCANCEL, K::PushButton, "Cancel", 280, 161, 54, 14},
          {ID_HELP, K::PushButton, "&Help", 280, 179, 54, 14},
      }};
  return t;
}

}  // namespace templates
