/*
 * Holds the dialog layouts as constant tables, one function for each dialog. A table is a local
 * static, built on the first call and returned by reference, so the reference stays valid until
 * the program ends and dialogs share one copy. Each row gives a control's id, kind, text and then
 * left, top, width and height in dialog units. The ids tie the tables to the rest of the program:
 * a control's tool tip is the string with the same number, so changing an id here means changing
 * the string table too.
 */
#include "quillet/resources/templates.h"

namespace templates {
namespace {
using platform::ControlKind;
using K = ControlKind;
}  // namespace

// 348 x 302 units: file and frame controls along the top, the tools and colours down the left,
// the picture in the free space, the palette window with its commands below it, command
// buttons at the right.
const platform::DialogTemplate& MainEditor() {
  // The text of an icon button names its picture: the bitmap number, then left, top, width and
  // height inside that strip. "136;16,0,16,15" is thus the second 16-pixel picture of bitmap 136.
  // The rectangles of 40509 (6 to 27 across, 134 to 150 down) and 40508 (18 to 39, 145 to 161)
  // share a 9 x 5 corner, so the order of these two rows matters wherever controls are stacked in
  // row order.
  static const platform::DialogTemplate t{
      kMainEditor, "Quillet", 348, 302, true,
      {
          // File row.
          {1256, K::IconButton, "137;0,0,16,15", 4, 4, 13, 12},
          {1315, K::ReadOnlyEdit, nullptr, 20, 5, 268, 11},
          // Frames, zoom, undo and the fill tolerance.
          {1318, K::DropList, nullptr, 4, 20, 96, 120},
          {1206, K::IconButton, "136;0,0,16,15", 103, 19, 13, 12},
          {1025, K::IconButton, "136;16,0,16,15", 116, 19, 13, 12},
          {1257, K::IconButton, "136;32,0,16,15", 129, 19, 13, 12},
          {1035, K::IconButton, "142;160,0,16,15", 148, 19, 13, 12},
          {1031, K::IconButton, "142;64,0,16,15", 161, 19, 13, 12},
          {1033, K::IconButton, "142;144,0,16,15", 174, 19, 13, 12},
          {1263, K::IconButton, "142;49,0,14,15", 192, 19, 12, 12},
          {1218, K::IconButton, "142;129,0,14,15", 204, 19, 12, 12},
          {1004, K::Label, "Similarity:", 222, 21, 36, 9},
          {1316, K::NumberEdit, nullptr, 258, 19, 22, 12},
          {1005, K::Spin, nullptr, 280, 19, 8, 12},
          // Tools down the left side, the colours below them.
          {40504, K::IconButton, "142;0,0,16,15", 6, 36, 13, 12},
          {40505, K::IconButton, "142;16,0,16,15", 20, 36, 13, 12},
          {40506, K::IconButton, "142;31,0,16,15", 6, 50, 13, 12},
          {40503, K::IconButton, "142;112,0,16,15", 20, 50, 13, 12},
          {40510, K::IconButton, "142;96,0,16,15", 6, 64, 13, 12},
          {40509, K::Custom, nullptr, 6, 134, 21, 16},
          {40508, K::Custom, nullptr, 18, 145, 21, 16},
          {1208, K::IconButton, "130;1,31,12,12", 5, 152, 12, 12},
          // The picture.
          {1106, K::Custom, nullptr, 44, 36, 244, 160},
          // Palette window with its column of commands and read-outs.
          {1045, K::Custom, nullptr, 44, 200, 207, 77},
          {40616, K::Custom, "Save Palette", 255, 200, 12, 11},
          {40615, K::Custom, "Load Palette", 268, 200, 12, 11},
          {40612, K::Custom, "Add Color", 255, 213, 12, 11},
          {40613, K::Custom, "Delete Color", 268, 213, 12, 11},
          {40614, K::Custom, "Replace Color", 281, 213, 12, 11},
          {40617, K::Custom, "Gradient", 255, 226, 12, 11},
          {40618, K::Custom, "Sort by", 268, 226, 12, 11},
          {40602, K::Custom, nullptr, 271, 242, 36, 12},
          {40603, K::Label, "R:", 255, 258, 8, 9},
          {40604, K::Label, "0", 263, 258, 16, 9},
          {40606, K::Label, "G:", 281, 258, 8, 9},
          {40605, K::Label, "0", 289, 258, 16, 9},
          {40609, K::Label, "B:", 307, 258, 8, 9},
          {40607, K::Label, "0", 315, 258, 16, 9},
          {40620, K::Label, "Colors:", 255, 270, 28, 9},
          {40619, K::Label, "0", 283, 270, 20, 9},
          // Transparency, under the palette.
          {40119, K::CheckBox, "Transparent", 44, 283, 60, 11},
          {40120, K::NumberEdit, nullptr, 106, 282, 22, 12},
          {40121, K::Spin, nullptr, 128, 282, 8, 12},
          {40507, K::Custom, nullptr, 156, 283, 12, 12},
          {1207, K::IconButton, "130;1,1,13,13", 170, 283, 13, 12},
          {40622, K::Label, nullptr, 255, 284, 70, 9},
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

// The check box ends at 8 + 214 = 222 and Cancel at 172 + 50 = 222, which leaves the same margin
// of 8 units at the right of the 230 wide dialog. Ids 1 and 2 are the usual Windows numbers for OK
// and Cancel, and & marks the shortcut letter.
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
