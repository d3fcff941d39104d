#include "quillet/resources/templates.h"

namespace templates {
namespace {
using platform::ControlKind;
using K = ControlKind;
}  // namespace

// 348 x 302 units: file and frame controls and the tools along the top, the picture in the
// free space, the palette window with its commands below it, command buttons at the right.
const platform::DialogTemplate& MainEditor() {
  static const platform::DialogTemplate t{
      kMainEditor, "Quillet", 348, 302, true,
      {
          // File row.
          {1256, K::IconButton, "137;0,0,16,15", 4, 4, 13, 12},
          {1315, K::ReadOnlyEdit, nullptr, 20, 5, 268, 11},
          // Frames, tools, zoom and undo.
          {1318, K::DropList, nullptr, 4, 20, 96, 120},
          {1206, K::IconButton, "136;0,0,16,15", 103, 19, 13, 12},
          {1025, K::IconButton, "136;16,0,16,15", 116, 19, 13, 12},
          {1257, K::IconButton, "136;32,0,16,15", 129, 19, 13, 12},
          {40504, K::IconButton, "142;0,0,16,15", 148, 19, 13, 12},
          {40505, K::IconButton, "142;16,0,16,15", 161, 19, 13, 12},
          {40506, K::IconButton, "142;31,0,16,15", 174, 19, 13, 12},
          {40503, K::IconButton, "142;112,0,16,15", 187, 19, 13, 12},
          {40510, K::IconButton, "142;96,0,16,15", 200, 19, 13, 12},
          {1035, K::IconButton, "142;160,0,16,15", 219, 19, 13, 12},
          {1031, K::IconButton, "142;64,0,16,15", 232, 19, 13, 12},
          {1033, K::IconButton, "142;144,0,16,15", 245, 19, 13, 12},
          {1263, K::IconButton, "142;49,0,14,15", 264, 19, 12, 12},
          {1218, K::IconButton, "142;129,0,14,15", 276, 19, 12, 12},
          // Tolerance of the fill tools, shown with them.
          {1004, K::Label, "Similarity:", 148, 35, 38, 9},
          {1316, K::NumberEdit, nullptr, 187, 33, 22, 12},
          {1005, K::Spin, nullptr, 209, 33, 9, 12},
          // The picture.
          {1106, K::Custom, nullptr, 4, 48, 284, 148},
          // Palette window and its commands.
          {1045, K::Custom, nullptr, 4, 201, 207, 77},
          {40616, K::Custom, "Save Palette", 4, 282, 12, 11},
          {40615, K::Custom, "Load Palette", 16, 282, 12, 11},
          {40612, K::Custom, "Add Color", 32, 282, 12, 11},
          {40613, K::Custom, "Delete Color", 44, 282, 12, 11},
          {40614, K::Custom, "Replace Color", 56, 282, 12, 11},
          {40617, K::Custom, "Gradient", 72, 282, 12, 11},
          {40618, K::Custom, "Sort by", 84, 282, 12, 11},
          {40620, K::Label, "Colors:", 104, 284, 26, 9},
          {40619, K::Label, "0", 130, 284, 20, 9},
          {40622, K::Label, nullptr, 152, 284, 59, 9},
          // Foreground and background.
          {40508, K::Custom, nullptr, 218, 201, 22, 14},
          {40509, K::Custom, nullptr, 244, 201, 22, 14},
          {1208, K::IconButton, "130;1,31,12,12", 270, 202, 12, 12},
          // The selected palette entry.
          {40603, K::Label, "R:", 218, 224, 9, 9},
          {40604, K::Label, "0", 227, 224, 16, 9},
          {40606, K::Label, "G:", 245, 224, 9, 9},
          {40605, K::Label, "0", 254, 224, 16, 9},
          {40609, K::Label, "B:", 272, 224, 9, 9},
          {40607, K::Label, "0", 281, 224, 16, 9},
          {40602, K::Custom, nullptr, 300, 221, 28, 14},
          // Transparency.
          {40119, K::CheckBox, "Transparent", 218, 246, 60, 11},
          {40120, K::NumberEdit, nullptr, 279, 245, 20, 12},
          {40121, K::Spin, nullptr, 299, 245, 8, 12},
          {40507, K::Custom, nullptr, 310, 245, 18, 12},
          {1207, K::IconButton, "130;1,1,13,13", 330, 245, 13, 12},
          // Commands.
          {12, K::PushButton, "&Optimize", 294, 4, 50, 14},
          {1058, K::PushButton, "&Preview", 294, 21, 50, 14},
          {10, K::PushButton, "&Save As", 294, 38, 50, 14},
          {3, K::PushButton, "Op&tions...", 294, 55, 50, 14},
          {9, K::PushButton, "&Help", 294, 72, 50, 14},
          {2, K::PushButton, "E&xit", 294, 89, 50, 14},
      }};
  return t;
}

const platform::DialogTemplate& Options() {
  static const platform::DialogTemplate t{
      kOptions, "Options", 230, 62, false,
      {
          {1007, K::CheckBox, "&Always show the Confirm Palette Operation warning message", 8, 10, 214, 12},
          {1, K::DefPushButton, "OK", 118, 40, 50, 14},
          {2, K::PushButton, "Cancel", 172, 40, 50, 14},
      }};
  return t;
}

}  // namespace templates
