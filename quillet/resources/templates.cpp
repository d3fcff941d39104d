/*
 * Supplies the layout tables of the main editor window and of the options dialog. Each function
 * keeps its table in a function-local static, so the table is built on the first call and every
 * later call returns a reference to the same constant object. A table starts with the dialog's id,
 * title, width and height, followed by the control rows. Each row gives id, kind, text (nullptr
 * where there is no fixed text), left, top, width and height, so a layout change is an edit of
 * numbers here.
 */
#include "quillet/resources/templates.h"

#include "libs/platform/win_types.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace templates {
namespace {
using dialogs::ControlKind;
using K = ControlKind;
}  // namespace

// 348 x 302 units: file and frame controls along the top, the tools and colours down the left,
// the picture in the free space, the palette window with its commands below it, command
// buttons at the right.
const dialogs::DialogTemplate& MainEditor() {
  // The rectangles depend on each other, so moving one row means checking its neighbours. The
  // picture spans 44 to 288 (44 + 244), which is also where the file name (20 + 268) and the
  // similarity spin (280 + 8) end; the command buttons start at 294. The palette ends at 251 and
  // its command column starts at 255, in steps of 13 for buttons 12 wide. The two colour swatches
  // overlap on purpose of layout: one covers 6 to 27 across, the other starts at 18. The frame
  // list's 120 units of height reach over the tool rows, unlike a closed box.
  static const dialogs::DialogTemplate t{
      IDD_MAIN_EDITOR,
      "Quillet",
      348,
      302,
      true,
      {
          // File row.
          {ID_OPEN, K::IconButton, "137;0,0,16,15", 4, 4, 13, 12},
          {IDC_FILE_NAME, K::ReadOnlyEdit, nullptr, 20, 5, 268, 11},
          // Frames, zoom, undo and the fill tolerance.
          {IDC_FRAME_LIST, K::DropList, nullptr, 4, 20, 96, 120},
          {ID_PREVIOUS_FRAME, K::IconButton, "136;0,0,16,15", 103, 19, 13, 12},
          {ID_NEXT_FRAME, K::IconButton, "136;16,0,16,15", 116, 19, 13, 12},
          {ID_FILE_PROPERTIES, K::IconButton, "136;32,0,16,15", 129, 19, 13, 12},
          {ID_ACTUAL_SIZE, K::IconButton, "142;160,0,16,15", 148, 19, 13, 12},
          {ID_ZOOM_IN, K::IconButton, "142;64,0,16,15", 161, 19, 13, 12},
          {ID_ZOOM_OUT, K::IconButton, "142;144,0,16,15", 174, 19, 13, 12},
          {ID_UNDO, K::IconButton, "142;49,0,14,15", 192, 19, 12, 12},
          {ID_REDO, K::IconButton, "142;129,0,14,15", 204, 19, 12, 12},
          {IDC_SIMILARITY_LABEL, K::Label, "Similarity:", 222, 21, 36, 9},
          {IDC_SIMILARITY, K::NumberEdit, nullptr, 258, 19, 22, 12},
          {IDC_SIMILARITY_SPIN, K::Spin, nullptr, 280, 19, 8, 12},
          // Tools down the left side, the colours below them.
          {ID_TOOL_PEN, K::IconButton, "142;0,0,16,15", 6, 36, 13, 12},
          {ID_TOOL_SELECT_FILL, K::IconButton, "142;16,0,16,15", 20, 36, 13, 12},
          {ID_TOOL_FILL, K::IconButton, "142;31,0,16,15", 6, 50, 13, 12},
          {ID_TOOL_ERASER, K::IconButton, "142;112,0,16,15", 20, 50, 13, 12},
          {ID_TOOL_CROP, K::IconButton, "142;96,0,16,15", 6, 64, 13, 12},
          {IDC_BACKGROUND_SWATCH, K::Custom, nullptr, 6, 134, 21, 16},
          {IDC_FOREGROUND_SWATCH, K::Custom, nullptr, 18, 145, 21, 16},
          {ID_SWAP_COLORS, K::IconButton, "130;1,31,12,12", 5, 152, 12, 12},
          // The picture.
          {IDC_IMAGE, K::Custom, nullptr, 44, 36, 244, 160},
          // Palette window with its column of commands and read-outs.
          {IDC_PALETTE, K::Custom, nullptr, 44, 200, 207, 77},
          {ID_PALETTE_SAVE, K::Custom, "Save Palette", 255, 200, 12, 11},
          {ID_PALETTE_LOAD, K::Custom, "Load Palette", 268, 200, 12, 11},
          {ID_PALETTE_ADD_COLOR, K::Custom, "Add Color", 255, 213, 12, 11},
          {ID_PALETTE_DELETE_COLOR, K::Custom, "Delete Color", 268, 213, 12, 11},
          {ID_PALETTE_REPLACE_COLOR, K::Custom, "Replace Color", 281, 213, 12, 11},
          {ID_PALETTE_GRADIENT, K::Custom, "Gradient", 255, 226, 12, 11},
          {ID_PALETTE_SORT, K::Custom, "Sort by", 268, 226, 12, 11},
          {IDC_COLOR_SWATCH, K::Custom, nullptr, 271, 242, 36, 12},
          // A value's room holds "255" with a gap before the next letter.
          {IDC_RED_LABEL, K::Label, "R:", 255, 258, 8, 9},
          {IDC_RED, K::Label, "0", 263, 258, 16, 9},
          {IDC_GREEN_LABEL, K::Label, "G:", 283, 258, 8, 9},
          {IDC_GREEN, K::Label, "0", 291, 258, 16, 9},
          {IDC_BLUE_LABEL, K::Label, "B:", 311, 258, 8, 9},
          {IDC_BLUE, K::Label, "0", 319, 258, 16, 9},
          {IDC_COLOR_COUNT_LABEL, K::Label, "Colors:", 255, 270, 28, 9},
          {IDC_COLOR_COUNT, K::Label, "0", 283, 270, 20, 9},
          // Transparency, under the palette.
          {IDC_TRANSPARENT, K::CheckBox, "Transparent", 44, 283, 60, 11},
          {IDC_TRANSPARENT_INDEX, K::NumberEdit, nullptr, 106, 282, 22, 12},
          {IDC_TRANSPARENT_SPIN, K::Spin, nullptr, 128, 282, 8, 12},
          {IDC_TRANSPARENT_SWATCH, K::Custom, nullptr, 156, 283, 12, 12},
          {ID_APPLY_TRANSPARENT_TO_ALL, K::IconButton, "130;1,1,13,13", 170, 283, 13, 12},
          {IDC_PALETTE_TYPE, K::Label, nullptr, 255, 284, 70, 9},
          // Commands.
          {ID_OPTIMIZE, K::PushButton, "&Optimize", 294, 4, 50, 14},
          {ID_PREVIEW, K::PushButton, "&Preview", 294, 21, 50, 14},
          {ID_SAVE_AS, K::PushButton, "&Save As", 294, 38, 50, 14},
          {ID_OPTIONS, K::PushButton, "Op&tions...", 294, 55, 50, 14},
          {ID_HELP, K::PushButton, "&Help", 294, 72, 50, 14},
          {ID_EXIT, K::PushButton, "E&xit", 294, 89, 50, 14},
      }};
  return t;
}

// 230 x 62 units: one check box above the OK and Cancel buttons. The check box (8 + 214) and
// Cancel (172 + 50) both end at 222, which leaves the same margin of 8 units at the right as at
// the left. A longer check box text needs a wider dialog, and then both buttons have to move right
// by the same amount to keep that edge.
const dialogs::DialogTemplate& Options() {
  // The buttons use the standard ids IDOK and IDCANCEL, so accepting and dismissing need no ids of
  // the dialog's own; OK is the default button.
  static const dialogs::DialogTemplate t{
      IDD_OPTIONS,
      "Options",
      230,
      62,
      false,
      {
          {IDC_CONFIRM_PALETTE_OPERATIONS, K::CheckBox, "&Always show the Confirm Palette Operation warning message", 8,
           10, 214, 12},
          {win::IDOK, K::DefPushButton, "OK", 118, 40, 50, 14},
          {win::IDCANCEL, K::PushButton, "Cancel", 172, 40, 50, 14},
      }};
  return t;
}

}  // namespace templates
