#pragma once
// Dialog templates of Parcelon: 101 the packager, 113 the "ready" box.
#include "libs/dialogs/dialog_template.h"

namespace parcelon {

// The help page's section for the packager dialog.
constexpr int HID_PACKAGER = 4990;

enum ControlId {
  IDC_STYLE_LIST = 1000,
  IDC_GIF_EDIT = 1001,
  IDC_GIF_BROWSE = 1002,
  IDC_SOUND_EDIT = 1003,
  IDC_SOUND_BROWSE = 1004,
  IDC_OUTPUT_EDIT = 1005,
  IDC_OUTPUT_BROWSE = 1006,
  IDC_PREVIEW = 1007,
  IDC_FONT = 1008,
  IDC_MESSAGE = 1010,
  IDC_FIRST_POSITION = 1013,
  IDC_LAST_POSITION = 1014,
  IDC_SHOW = 1015,
  IDC_FONT_TEXT = 1016,
  IDC_SWATCH = 1022,
  IDC_CENTRE = 1023,
  IDC_LOOP_FOREVER = 1025,
  IDC_LOOP_COUNT_RADIO = 1026,
  IDC_LOOP_COUNT = 1027,
  IDC_URL_CHECK = 1029,
  IDC_URL = 1030,
  IDC_SIZE_LABEL = 1031,
  IDC_IMPORT = 1032,
  IDC_DEFAULT_SIZE = 1033,
  IDC_MANUAL_SIZE = 1034,
  IDC_WIDTH = 1035,
  IDC_HEIGHT = 1036,
  IDC_PIXELS_LABEL = 1037,
  IDC_X_LABEL = 1038,
  IDC_SIZE_RANGE_LABEL = 1039,
  IDC_TARGET_LABEL = 1049,  // our own addition: what the package plays on
  IDC_TARGET_WINDOWS = 1050,
  IDC_TARGET_LINUX = 1051,
  IDC_HELP = 9,
};

const dialogs::DialogTemplate& PackagerTemplate();  // 101
const dialogs::DialogTemplate& ReadyTemplate();     // 113

}  // namespace parcelon
