#pragma once
// Every number Quillet uses as an id, named once: dialog templates, controls, commands,
// program strings, help contexts, cursors, option bits of the settings, undo kinds and the
// notification codes custom controls send their parent. The values are the program's own and
// never change (settings files and the help file refer to them). Common strings below 20000
// belong to the shared library (libs/common/common_strings.h).
//
// Commands (ID_) are the buttons and tools a click acts on; controls (IDC_) are the windows,
// edits, check boxes, swatches and read-outs. Two dialogs may reuse a number: the names say
// whose it is.
#include <initializer_list>

namespace quillet {

// A list of ids of different kinds, for loops over controls.
using IdList = std::initializer_list<int>;

enum TemplateId {
  IDD_MAIN_EDITOR = 102,
  IDD_SAVE_AS = 129,
  IDD_PROPERTIES = 134,
  IDD_CONFIRM_PALETTE = 140,
  IDD_OPTIONS = 141,
  IDD_CROP = 190,
  IDD_GRADIENT = 206,
  IDD_ADD_COLORS = 208,
  IDD_OPTIMIZE_PROGRESS = 217,
  IDD_OPTIMIZE_RESULT = 218,
  // The Optimization Wizard's pages, in the sheet's order.
  IDD_OW_SPAL = 240,
  IDD_OW_CLRS = 241,
  IDD_OW_CLRS2 = 244,
  IDD_OW_OPTION = 245,
  IDD_OW_DONE = 246,
  IDD_SORT_BY = 260,
  IDD_PREVIEW = 270,
  IDD_COMPAT_REPORT = 273,
};

// Commands of the main editor window.
enum CommandId {
  ID_EXIT = 2,  // the dialog's cancel button
  ID_OPTIONS = 3,
  ID_HELP = 9,
  ID_SAVE_AS = 10,
  ID_OPTIMIZE = 12,
  ID_NEXT_FRAME = 1025,
  ID_ZOOM_IN = 1031,
  ID_ZOOM_OUT = 1033,
  ID_ACTUAL_SIZE = 1035,
  ID_PREVIEW = 1058,
  ID_PREVIOUS_FRAME = 1206,
  ID_APPLY_TRANSPARENT_TO_ALL = 1207,
  ID_SWAP_COLORS = 1208,
  ID_REDO = 1218,
  ID_OPEN = 1256,
  ID_FILE_PROPERTIES = 1257,
  ID_UNDO = 1263,
  // Tools. Pick has no button: a pressed swatch turns it on.
  ID_TOOL_PICK = 40501,
  ID_TOOL_ERASER = 40503,
  ID_TOOL_PEN = 40504,
  ID_TOOL_SELECT_FILL = 40505,
  ID_TOOL_FILL = 40506,
  ID_TOOL_CROP = 40510,
  // Palette commands.
  ID_PALETTE_ADD_COLOR = 40612,
  ID_PALETTE_DELETE_COLOR = 40613,
  ID_PALETTE_REPLACE_COLOR = 40614,
  ID_PALETTE_LOAD = 40615,
  ID_PALETTE_SAVE = 40616,
  ID_PALETTE_GRADIENT = 40617,
  ID_PALETTE_SORT = 40618,
  // Keys of our own for the palette window's usage marks (no button in the template).
  ID_PALETTE_MARK_UNUSED = 40690,
  ID_PALETTE_SELECT_UNUSED = 40691,
  // The frame list's context menu (no button in the template).
  ID_FRAMES_DELETE = 40750,
  ID_FRAMES_DUPLICATE = 40751,
  ID_FRAMES_MOVE_EARLIER = 40752,
  ID_FRAMES_MOVE_LATER = 40753,
  ID_FRAMES_REVERSE = 40754,
  ID_FRAMES_SET_DELAY = 40755,
  ID_FRAMES_EXPORT_PNG = 40756,
  ID_FRAMES_INSERT = 40757,
  // Preview dialog: the player buttons.
  ID_PREVIEW_FIRST = 1023,
  ID_PREVIEW_PREVIOUS = 1024,
  ID_PREVIEW_NEXT = 1025,
  ID_PREVIEW_LAST = 1026,
  ID_PREVIEW_PLAY = 1270,
  ID_PREVIEW_STOP = 1271,
  // The document's optimiser commands.
  ID_OPTIMIZATION_WIZARD = 32842,
  ID_OPTIMIZE_WITH_PRESETS = 32865,
  // Progress dialog: posted to itself once shown, runs the engine.
  ID_PROGRESS_RUN = 1260,
  // Result dialog (its Save As is win::IDOK, Cancel win::IDCANCEL).
  ID_RESULT_ANOTHER_TRY = 1212,
  ID_RESULT_PREVIEW = 1213,
};

enum ControlId {
  // Main editor window.
  IDC_SIMILARITY_LABEL = 1004,
  IDC_SIMILARITY_SPIN = 1005,
  IDC_PALETTE = 1045,
  IDC_IMAGE = 1106,
  IDC_FILE_NAME = 1315,
  IDC_SIMILARITY = 1316,
  IDC_FRAME_LIST = 1318,
  IDC_TRANSPARENT = 40119,  // check box
  IDC_TRANSPARENT_INDEX = 40120,
  IDC_TRANSPARENT_SPIN = 40121,
  IDC_TRANSPARENT_SWATCH = 40507,
  IDC_FOREGROUND_SWATCH = 40508,
  IDC_BACKGROUND_SWATCH = 40509,
  IDC_COLOR_SWATCH = 40602,  // the colour of the palette's selection
  IDC_RED_LABEL = 40603,
  IDC_RED = 40604,
  IDC_GREEN = 40605,
  IDC_GREEN_LABEL = 40606,
  IDC_BLUE = 40607,
  IDC_BLUE_LABEL = 40609,
  IDC_COLOR_COUNT = 40619,
  IDC_COLOR_COUNT_LABEL = 40620,
  IDC_PALETTE_TYPE = 40622,
  // Options dialog.
  IDC_CONFIRM_PALETTE_OPERATIONS = 1007,
  // Confirm Palette Operation.
  IDC_SHOW_CONFIRMATION = 1006,
  // Add (colours).
  IDC_ADD_COUNT = 1059,
  IDC_ADD_SPIN = 1062,
  IDC_ADD_RANGE = 1261,  // "(1..%d)"
  // Gradient.
  IDC_GRADIENT_FROM_LABEL = 1260,
  IDC_GRADIENT_FROM = 1261,
  IDC_GRADIENT_TO_LABEL = 1262,
  IDC_GRADIENT_TO = 1263,
  // Sort by: one button per key.
  IDC_SORT_RED = 1212,
  IDC_SORT_GREEN = 1213,
  IDC_SORT_BLUE = 1214,
  IDC_SORT_HUE = 1215,
  IDC_SORT_SATURATION = 1216,
  IDC_SORT_BRIGHTNESS = 1234,
  // File Properties dialog.
  IDC_PROP_LEFT = 1010,
  IDC_PROP_TOP = 1011,
  IDC_PROP_BACKGROUND_INDEX = 1012,
  IDC_PROP_BACKGROUND_SWATCH = 1013,
  IDC_PROP_INFINITE = 40019,  // check box
  IDC_PROP_LOOP_COUNT = 40020,
  IDC_PROP_LOOP_SPIN = 40021,
  IDC_PROP_REMOVAL = 40105,  // drop-down list, item data = disposal method
  IDC_PROP_FRAME_WIDTH = 40107,
  IDC_PROP_FRAME_HEIGHT = 40109,
  IDC_PROP_SCREEN_WIDTH = 40116,
  IDC_PROP_SCREEN_HEIGHT = 40117,
  IDC_PROP_DELAY = 40124,
  IDC_PROP_DELAY_SPIN = 40125,
  // Crop dialog (the zoom buttons are the main window's commands' numbers).
  IDC_CROP_VIEW = 1046,
  IDC_CROP_RECTANGLE = 1261,   // "(l, t) - (wxh)" or "None"
  IDC_CROP_FRAME_SIZE = 1263,  // "wxh"
  IDC_CROP_POINTER = 1265,     // "(x, y)"
  // Save As dialog.
  IDC_SAVE_COMMENT = 1000,
  // Compatibility report: one button per problem, then the check box and Abort.
  IDC_COMPAT_LOCAL_PALETTE = 1205,
  IDC_COMPAT_PREVIOUS_STATE = 1206,
  IDC_COMPAT_INTERLACED = 1207,
  IDC_COMPAT_COMMENTS = 1208,
  IDC_COMPAT_DONT_SHOW = 1212,
  IDC_COMPAT_ABORT = 1213,
  IDC_COMPAT_USER_INPUT = 1314,
  // Preview dialog: the picture and the read-outs. Captions carry negative ids.
  IDC_PREVIEW_VIEW = 1046,
  IDC_PREVIEW_FRAME = 1207,
  IDC_PREVIEW_FILE_SIZE = 1208,
  IDC_PREVIEW_DIMENSION = 1209,
  IDC_PREVIEW_FILE_SIZE_LABEL = -1,
  IDC_PREVIEW_DIMENSION_LABEL = -2,
  IDC_PREVIEW_FRAME_LABEL = -3,
  // Optimization Wizard pages. Every page has the side picture's frame and a Yes/No pair;
  // captions carry negative ids.
  IDC_OW_SIDE_FRAME = 1212,
  IDC_OW_YES = 1213,
  IDC_OW_NO = 1214,
  IDC_OW_WITH_PRESETS = 1251,  // first page
  IDC_OW_COLORS = 1074,        // colours page: the number, its spin and its range
  IDC_OW_COLORS_SPIN = 1097,
  IDC_OW_COLORS_RANGE = 1075,
  IDC_OW_REMOVE_COMMENTS = 1216,  // options page: the comment blocks' Yes/No pair
  IDC_OW_KEEP_COMMENTS = 1215,
  IDC_OW_SUMMARY = 1213,  // last page
  IDC_OW_SAVE_DEFAULT = 1214,
  // Progress dialog.
  IDC_PROGRESS_BAR = 1213,
  IDC_PROGRESS_TITLE = 1261,
  IDC_PROGRESS_STATUS = 1262,
  // Result dialog: sizes, download times, the saved share, and the open-after-saving box.
  IDC_RESULT_SIZE_BEFORE = 1260,
  IDC_RESULT_SIZE_AFTER = 1261,
  IDC_RESULT_SIZE_SAVED = 1262,
  IDC_RESULT_OPEN_ANOTHER = 1263,
  IDC_RESULT_TIME_BEFORE = 1264,
  IDC_RESULT_TIME_AFTER = 1265,
  IDC_RESULT_TIME_SAVED = 1266,
  IDC_RESULT_PERCENTAGE = 1267,
};

// Pictures other than the button strips.
enum BitmapId {
  IDB_WIZARD_SIDE = 241,  // the Optimization Wizard's side picture
};

// Program strings; a control's tool tip is the string with the control's number.
enum StringId {
  IDS_FIRST_PROGRAM_STRING = 20000,  // lower numbers are common strings
  IDS_APP_TITLE = 22001,
  IDS_INSUFFICIENT_MEMORY = 22002,
  IDS_INTERNAL_ERROR = 22003,
  IDS_UNKNOWN_ERROR = 22004,
  IDS_DEFAULT_PERSONAL_COMMENT = 22005,
  IDS_COMMENT = 22103,
  IDS_FRAME = 22105,
  IDS_DISPOSAL_KEEP = 22107,
  IDS_DISPOSAL_BACKGROUND = 22108,
  IDS_DISPOSAL_PREVIOUS = 22109,
  IDS_NONE = 22111,
  IDS_CHOOSE_PALETTE_FILE = 22129,
  IDS_PALETTE_FILTER = 22130,
  IDS_BROWSER_DECIDES = 22140,
  IDS_PERSONAL_COMMENT = 22142,
  IDS_GIF_FILTER = 22146,
  IDS_SAVE_PALETTE_FILE = 22147,
  IDS_SAVE_SELECTED_COLORS = 22148,
  IDS_REPLACE_FROM_FILE = 22149,
  IDS_LOAD_ADDS = 22150,
  IDS_LOAD_ADD_OR_REPLACE = 22151,
  IDS_LOAD_REPLACES_SELECTED = 22152,
  IDS_LOAD_MERGE_OR_REPLACE = 22153,
  IDS_LOAD_MERGE_OR_ADD = 22154,
  IDS_LOCAL_PALETTE = 22157,
  IDS_GLOBAL_PALETTE = 22158,
  IDS_STAGE_ANALYZING = 22190,
  IDS_STAGE_REMOVING_UNUSED_COLORS = 22192,
  IDS_STAGE_REMOVING_REDUNDANT_PIXELS = 22195,
  IDS_STAGE_COLLECTING_FINAL = 22196,
  IDS_STAGE_COLLECTING_COLORS = 22197,
  IDS_OPERATION_ABORTED = 22200,
  IDS_YES = 22201,
  IDS_NO = 22202,
  IDS_WIZARD_GLOBAL_PALETTE = 22203,
  IDS_WIZARD_COLOR_COUNT = 22204,
  IDS_WIZARD_ANALYZE_COLORS = 22205,
  IDS_WIZARD_DITHER = 22206,
  IDS_WIZARD_REDUNDANT_PIXELS = 22207,
  IDS_WIZARD_KEEP_COMMENTS = 22208,
  IDS_WIZARD_TITLE = 22209,
  IDS_STAGE_GLOBAL_PALETTE = 22210,
  IDS_LOOP = 22238,
  IDS_LOOP_OF = 22239,
  IDS_INVALID_PALETTE_FILE = 22507,
  IDS_PALETTE_TOO_SMALL = 22518,
  IDS_PALETTE_CHANGED = 22521,
  IDS_GLOBAL_PALETTE_CHANGED = 22522,
  IDS_REMAP_QUESTION = 22523,
  IDS_CROP_TOO_SMALL = 22526,
  IDS_NOTHING_TO_OPTIMIZE = 22529,
  IDS_GO_BACK_OR_SAVE = 22530,
  IDS_USES_LOCAL_PALETTE = 22531,
  IDS_LOCAL_TRANSPARENT_UNCHANGED = 22532,
  IDS_SAVE_BEFORE_QUIT = 22533,
  IDS_CANNOT_OPEN = 23001,
  IDS_CANNOT_SAVE = 23002,
  IDS_INTEGER_RANGE = 23003,
  IDS_CANNOT_CREATE_PALETTE = 23004,
  IDS_CANNOT_ADD_IMAGES = 23007,
  IDS_CANNOT_SAVE_PALETTE = 23011,
  IDS_CROP_OF = 23021,
  IDS_WILL_ABORT = 23023,
  IDS_CANNOT_FINISH_OPTIMIZATION = 23026,
  IDS_NOT_AVAILABLE = 23028,
  IDS_BYTES = 23029,
  IDS_CANNOT_FIND = 23035,
  IDS_NO_FRAME_TO_OPTIMIZE = 23038,
  IDS_MINS_SECS = 23039,
  IDS_CANNOT_ADD_UNDO = 23045,
  IDS_NO_MEMORY_TO_START = 23048,
  IDS_UNDO_FAILED = 23049,
  IDS_CANNOT_EDIT_IMAGE = 23052,
  IDS_CANNOT_FILL = 23053,
  IDS_NO_FRAMES_TO_PLAY = 23054,
  IDS_SYSTEM_REASON = 23060,  // "%s.": the system's reason, second line of a failure box
  // The notice after opening a file that ends early (what decoded was kept).
  IDS_FILE_ENDS_EARLY = 23910,
  IDS_FILE_ENDS_IN_FRAME = 23911,
  // The second line of a refused open: why the reader refused the file.
  IDS_OPEN_EMPTY_FILE = 23912,
  IDS_OPEN_NOT_GIF = 23913,
  IDS_OPEN_NO_FRAME = 23914,
  IDS_OPEN_FRAME_TOO_LARGE = 23915,
  IDS_OPEN_TOO_MANY_PIXELS = 23916,
  // The second line of a refused save: a GIF without an image.
  IDS_NO_FRAME_TO_SAVE = 23917,
  // The palette files other programs write, in the palette file dialogs.
  IDS_PALETTE_OPEN_FILTER = 23920,
  IDS_PALETTE_SAVE_FILTER = 23921,
  // The palette window's usage: tool tip, marks and the command that selects unused entries.
  IDS_PALETTE_TIP = 23922,
  IDS_PALETTE_TIP_UNUSED = 23923,
  IDS_PALETTE_TIP_DUPLICATE = 23924,
  IDS_MARK_UNUSED = 23925,
  IDS_SELECT_UNUSED = 23926,
  // The question before another file replaces a modified document (Open, a dropped file).
  IDS_SAVE_BEFORE_OPEN = 23930,
  IDS_UNDO_STEP_TOO_LARGE = 23931,  // a change larger than the whole undo store
  // The frame list's context menu, the Set Delay dialog and the frame commands' refusals.
  IDS_FRAMES_DELETE = 23950,
  IDS_FRAMES_DUPLICATE = 23951,
  IDS_FRAMES_MOVE_EARLIER = 23952,
  IDS_FRAMES_MOVE_LATER = 23953,
  IDS_FRAMES_REVERSE = 23954,
  IDS_FRAMES_SET_DELAY = 23955,
  IDS_DELAY_TITLE = 23956,
  IDS_DELAY_FRAMES = 23957,
  IDS_DELAY_VALUE = 23958,
  IDS_CANNOT_DELETE_LAST_FRAME = 23959,
  IDS_FRAME_COMMAND_REFUSED = 23960,
  IDS_FRAMES_EXPORT_PNG = 23961,
  IDS_EXPORT_PNG_TITLE = 23962,
  IDS_EXPORT_PNG_CURRENT = 23963,
  IDS_EXPORT_PNG_ALL = 23964,
  IDS_EXPORT_PNG_COMPOSED = 23965,
  IDS_EXPORT_PNG_RAW = 23966,
  IDS_EXPORT_PNG_FOLDER = 23967,
  IDS_EXPORT_PNG_FAILED = 23968,
  IDS_FRAMES_INSERT = 23969,
  IDS_INSERT_FRAMES_TITLE = 23970,
  IDS_INSERT_FRAMES_FILTER = 23971,
  IDS_INSERT_FRAMES_LOCAL = 23972,
  IDS_INSERT_FRAMES_FAILED = 23973,
  IDS_FRAME_RANGE = 23974,  // the closed frame list naming the frames chosen
  IDS_EXPORT_PNG_SELECTED = 23975,
  IDS_FRAMES_DELETE_RANGE = 23976,  // the menu's entries while several frames are chosen
  IDS_FRAMES_DUPLICATE_RANGE = 23977,
  IDS_REGISTRY_KEY = 24001,
  IDS_REGISTRY_PREFERENCES = 24002,
  IDS_REGISTRY_PATH_INFO = 24006,
};

// Help file topics.
enum HelpContextId {
  HID_MAIN_EDITOR = 1057,
  HID_OPEN_GIF = 2641,
  HID_COMPAT_LOCAL_PALETTE = 1058,
  HID_COMPAT_PREVIOUS_STATE = 1059,
  HID_COMPAT_INTERLACED = 1060,
  HID_COMPAT_COMMENTS = 1061,
  HID_COMPAT_USER_INPUT = 1062,
  HID_CROP = 1014,
  // The sections of the other dialogs: 1000 + the template of the dialog the section is named
  // after.
  HID_SAVE_AS = 1129,
  HID_PROPERTIES = 1134,
  HID_PALETTE_COMMANDS = 1140,  // the confirmation, Add, Sort by, Gradient, palette files
  HID_OPTIONS = 1141,
  HID_OPTIMIZATION_WIZARD = 1217,  // the wizard, the progress and the result
  HID_PREVIEW = 1270,
  HID_FRAME_COMMANDS = 2318,  // the frame list's menu and Set Delay: 1000 + the frame list's id
  HID_COMPATIBILITY = 1273,
};

enum IconId {
  IDI_MAIN_EDITOR = 128,  // the editor window's icon and the program's
};

enum CursorId {
  IDCUR_PALETTE = 1101,  // the palette window's crosshair
  IDCUR_PICK = 1102,     // eyedropper
  IDCUR_SELECT_FILL = 262,
  IDCUR_FILL = 263,
  IDCUR_ERASER = 264,
  IDCUR_PEN = 267,
  // The crop rectangle's handles.
  IDCUR_CROP_LEFT_RIGHT = 192,
  IDCUR_CROP_DIAGONAL_DOWN = 193,  // top-left and bottom-right corners
  IDCUR_CROP_UP_DOWN = 194,
  IDCUR_CROP_DIAGONAL_UP = 195,  // top-right and bottom-left corners
  IDCUR_CROP_MOVE = 196,
};

// Bits of the settings' option word (data[7]).
enum OptionBit {
  OPT_WRITE_PERSONAL_COMMENT = 3,
  OPT_PALETTE_MODE = 4,  // two bits: 1 = 16 colours, 2 = generated, 3 = file
  OPT_SMOOTH_GENERATED_PALETTE = 6,
  OPT_WRITE_NAME_EXTENSION = 8,
  OPT_RESERVED_9 = 9,    // two bits, carried; 0 becomes 1 on loading
  OPT_RESERVED_11 = 11,  // four bits, carried; outside 1..4 becomes 4 on loading
  OPT_SHOW_COMPATIBILITY_REPORT = 18,
  OPT_OPTIMIZE_AFTER_SAVE = 19,
  OPT_OPTIMIZER_ENTRY_AFTER_SAVE = 20,  // set: the optimiser starts at its second entry
  OPT_CONFIRM_PALETTE_OPERATIONS = 24,
};

// Kinds of undo records: the command or control whose change the record undoes.
enum UndoKind {
  UNDO_ERASER = ID_TOOL_ERASER,
  UNDO_PEN = ID_TOOL_PEN,
  UNDO_SELECT_FILL = ID_TOOL_SELECT_FILL,
  UNDO_FILL = ID_TOOL_FILL,
  UNDO_CROP = ID_TOOL_CROP,
  UNDO_FRAMES = ID_FRAMES_DELETE,  // every frame command: the nodes and delays of the other side
  UNDO_FILE_PROPERTIES = ID_FILE_PROPERTIES,
  UNDO_TRANSPARENT_ON_OFF = IDC_TRANSPARENT,
  UNDO_TRANSPARENT_TYPED = IDC_TRANSPARENT_INDEX,
  UNDO_TRANSPARENT_PICKED = IDC_TRANSPARENT_SWATCH,
};

// Codes custom controls send their parent with dialogs::NotifyParent.
enum NotifyCode {
  QN_SWATCH_RELEASED = 0,      // index swatch: pick mode off
  QN_SWATCH_PRESSED = 1,       // index swatch: pick mode on
  QN_COLOR_CLICKED = 1,        // colour swatch
  QN_PALETTE_SEL_CHANGED = 3,  // palette window: after every selection change by the mouse or SetPalette
  QN_IMAGE_SCROLLED = 4,
  QN_UNDO_CHANGED = 13,       // image window: the undo list changed
  QN_PICKED = 15,             // image window: pick mode took an index
  QN_CROP_POINTER_MOVED = 1,  // crop view: after every mouse move
  QN_CROP_CHANGED = 5,        // crop view: the crop rectangle changed
};

}  // namespace quillet
