// The two dialogs of the document edits: File Properties and Crop.
#include "quillet/resources/templates.h"

namespace templates {
namespace {
using K = platform::ControlKind;
// Fixed texts carry no id in the program; these numbers only tell them apart in the tables.
constexpr int kStatic = 3000;
}  // namespace

// 301 x 136 units: the header's values above, the current frame's below; only the looping,
// the delay and the removal method can be changed.
const platform::DialogTemplate& Properties() {
  static const platform::DialogTemplate t{
      kProperties, "Properties", 301, 136, false,
      {
          {kStatic + 1, K::GroupBox, "Global information", 7, 4, 287, 54},
          {kStatic + 2, K::Label, "Logical screen:", 14, 17, 58, 9},
          {kStatic + 3, K::Label, "Width:", 76, 17, 24, 9},
          {40116, K::Label, nullptr, 102, 17, 30, 9},
          {kStatic + 4, K::Label, "Height:", 136, 17, 26, 9},
          {40117, K::Label, nullptr, 164, 17, 30, 9},
          {kStatic + 5, K::Label, "Background color:", 14, 29, 62, 9},
          {kStatic + 6, K::Label, "Index:", 76, 29, 24, 9},
          {1012, K::Label, nullptr, 102, 29, 20, 9},
          {1013, K::Label, nullptr, 136, 28, 26, 10},
          {kStatic + 7, K::Label, "Looping:", 14, 42, 58, 9},
          {40019, K::CheckBox, "In&finite", 76, 41, 44, 11},
          {40020, K::NumberEdit, nullptr, 124, 40, 32, 12},
          {40021, K::Spin, nullptr, 156, 40, 8, 12},
          {kStatic + 8, K::Label, "(0...65535)", 168, 42, 50, 9},
          {kStatic + 9, K::GroupBox, "Frame information", 7, 60, 287, 54},
          {kStatic + 10, K::Label, "Dimension:", 14, 73, 40, 9},
          {kStatic + 11, K::Label, "Width:", 56, 73, 24, 9},
          {40107, K::Label, nullptr, 82, 73, 28, 9},
          {kStatic + 12, K::Label, "Height:", 112, 73, 26, 9},
          {40109, K::Label, nullptr, 140, 73, 28, 9},
          {kStatic + 13, K::Label, "X-offset:", 172, 73, 32, 9},
          {1010, K::Label, nullptr, 206, 73, 24, 9},
          {kStatic + 14, K::Label, "Y-offset:", 232, 73, 32, 9},
          {1011, K::Label, nullptr, 266, 73, 24, 9},
          {kStatic + 15, K::Label, "Del&ay:", 14, 86, 40, 9},
          {40124, K::NumberEdit, nullptr, 56, 84, 32, 12},
          {40125, K::Spin, nullptr, 88, 84, 8, 12},
          {kStatic + 16, K::Label, "(1/100th of a second)", 100, 86, 90, 9},
          {kStatic + 17, K::Label, "Rem&oval method:", 14, 99, 60, 9},
          {40105, K::DropList, nullptr, 76, 97, 110, 60},
          {1, K::DefPushButton, "OK", 190, 118, 50, 14},
          {2, K::PushButton, "Cancel", 244, 118, 50, 14},
      }};
  return t;
}

// 300 x 200 units: the picture with the crop rectangle at the left, the zoom buttons, the
// read-outs and the commands at the right.
const platform::DialogTemplate& Crop() {
  static const platform::DialogTemplate t{
      kCrop, "Crop", 300, 200, false,
      {
          {1046, K::Custom, nullptr, 7, 7, 220, 186},
          {1035, K::IconButton, "142;160,0,16,15", 234, 7, 13, 12},
          {1031, K::IconButton, "142;64,0,16,15", 249, 7, 13, 12},
          {1033, K::IconButton, "142;144,0,16,15", 264, 7, 13, 12},
          {kStatic + 20, K::Label, "Image size:", 234, 26, 60, 9},
          {1263, K::Label, nullptr, 234, 36, 60, 9},
          {kStatic + 21, K::Label, "Crop rectangle:", 234, 50, 60, 9},
          {1261, K::Label, nullptr, 234, 60, 62, 18},
          {kStatic + 22, K::Label, "Pointer:", 234, 82, 60, 9},
          {1265, K::Label, nullptr, 234, 92, 60, 9},
          {1, K::DefPushButton, "OK", 240, 143, 54, 14},
          {2, K::PushButton, "Cancel", 240, 161, 54, 14},
          {9, K::PushButton, "&Help", 240, 179, 54, 14},
      }};
  return t;
}

}  // namespace templates
