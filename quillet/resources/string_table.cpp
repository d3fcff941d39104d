/*
 * Keeps the editor's English texts in one constant array and serves them by number. The first
 * lookup builds a hash table over the array, and later lookups read that table without changing
 * it. InstallQuilletStrings hands the lookup function to the platform layer, so code that asks
 * there for a string can reach these texts without depending on the editor. Texts are returned
 * exactly as stored, with placeholders, menu marks and filter separators still in them; filling in
 * or splitting them is the caller's work.
 */
#include "quillet/resources/string_table.h"

#include "libs/platform/strings.h"
#include "quillet/resources/quillet_ids.h"

#include <unordered_map>

namespace quillet {

using namespace quillet;

namespace {

// One row of the table: a number and its UTF-8 text. Placeholders come in two styles, and a caller
// must fill a text in the style it uses: "(Loop %d of %d)" takes printf arguments in order, while
// "%1 - %2 (%3 frames)" takes numbered ones, as QString::arg does. Changing the style, count or
// order of placeholders in a text therefore means changing the code that formats it.
struct Entry {
  int id;
  // Points to a string literal, which lives as long as the program, so nobody frees it. In menu
  // texts "&" marks the access key and a tab sets off the shortcut; in file filters "|" separates
  // each description from its patterns.
  const char* text;
};

// Numbers below 20000 are control ids whose text is the control's tool tip.
const Entry kStrings[] = {
    // Tool tips of the main editor window.
    {ID_NEXT_FRAME, "Next Frame"},
    {ID_ZOOM_IN, "Zoom In"},
    {ID_ZOOM_OUT, "Zoom Out"},
    {ID_ACTUAL_SIZE, "Actual Size"},
    {IDC_PALETTE, "Palette Window"},
    {IDC_IMAGE, "Image Window"},
    {ID_PREVIOUS_FRAME, "Previous Frame"},
    {ID_APPLY_TRANSPARENT_TO_ALL, "Apply transparent index to all images"},
    {ID_SWAP_COLORS, "Swap Color"},
    {ID_REDO, "Redo"},
    {ID_OPEN, "Open an existing GIF file"},
    {ID_FILE_PROPERTIES, "File Properties"},
    {ID_UNDO, "Undo"},
    {IDC_SIMILARITY, "Similarity"},
    {IDC_FRAME_LIST, "Select a frame to optimize"},
    {IDC_PROP_INFINITE, "Loop for ever"},
    {IDC_PROP_LOOP_COUNT, "Number of loops"},
    {IDC_PROP_REMOVAL, "How the frame is removed before the next one"},
    {IDC_PROP_DELAY, "Delay after the frame"},
    {IDC_TRANSPARENT, "Transparent"},
    {IDC_TRANSPARENT_INDEX, "Transparent index"},
    {ID_TOOL_ERASER, "Eraser Tool"},
    {ID_TOOL_PEN, "Pen Tool"},
    {ID_TOOL_SELECT_FILL, "Select & Fill Tool"},
    {ID_TOOL_FILL, "Fill Tool"},
    {IDC_TRANSPARENT_SWATCH, "Transparent Color"},
    {IDC_FOREGROUND_SWATCH, "Foreground Color"},
    {IDC_BACKGROUND_SWATCH, "Background Color"},
    {ID_TOOL_CROP, "Crop Tool"},
    {ID_PALETTE_ADD_COLOR, "Add Color"},
    {ID_PALETTE_DELETE_COLOR, "Delete Color"},
    {ID_PALETTE_REPLACE_COLOR, "Replace Color"},
    {ID_PALETTE_LOAD, "Load Palette"},
    {ID_PALETTE_SAVE, "Save Palette"},
    {ID_PALETTE_GRADIENT, "Gradient"},
    {ID_PALETTE_SORT, "Sort by"},
    {IDC_PALETTE_TYPE, "Palette Type"},

    // Program strings.
    {IDS_APP_TITLE, "Quillet"},
    {IDS_INSUFFICIENT_MEMORY, "Insufficient memory."},
    {IDS_INTERNAL_ERROR, "Internal error."},
    {IDS_UNKNOWN_ERROR, "Unknown error."},
    {IDS_DEFAULT_PERSONAL_COMMENT,
     "This animated GIF file was constructed using Vantro Frondel, visit us at http://www.vantro.com to find out "
     "more."},
    {IDS_COMMENT, "Comment"},
    {IDS_FRAME, "Frame"},
    {IDS_DISPOSAL_KEEP, "Do not remove"},
    {IDS_DISPOSAL_BACKGROUND, "To background color"},
    {IDS_DISPOSAL_PREVIOUS, "To previous state"},
    {IDS_NONE, "None"},
    {IDS_CHOOSE_PALETTE_FILE, "Choose a palette file"},
    {IDS_PALETTE_FILTER, "Palette File (*.pal)|*.pal|All Files (*.*)|*.*|"},
    {IDS_PALETTE_OPEN_FILTER,
     "All Palette Files|*.pal;*.gpl;*.act;*.hex;*.txt;*.gif|Palette File (*.pal)|*.pal|GIMP Palette (*.gpl)|*.gpl|"
     "Adobe Color Table (*.act)|*.act|Hex Color List (*.hex;*.txt)|*.hex;*.txt|GIF Image (*.gif)|*.gif|All Files "
     "(*.*)|*.*|"},
    {IDS_PALETTE_TIP, "Index %1: %2 (%3, %4, %5)\nPixels: %6 in this frame, %7 on this palette (frames using it: %8)"},
    {IDS_PALETTE_TIP_UNUSED, "Not used by any frame"},
    {IDS_PALETTE_TIP_DUPLICATE, "The same color as index %1"},
    {IDS_MARK_UNUSED, "&Mark Unused and Duplicate Colors\tCtrl+M"},
    {IDS_SELECT_UNUSED, "Select &Unused Colors\tCtrl+U"},
    {IDS_FRAMES_DELETE, "&Delete Frame\tDel"},
    {IDS_FRAMES_DUPLICATE, "D&uplicate Frame\tCtrl+D"},
    {IDS_FRAMES_DELETE_RANGE, "&Delete Frames\tDel"},
    {IDS_FRAMES_DUPLICATE_RANGE, "D&uplicate Frames\tCtrl+D"},
    {IDS_FRAMES_MOVE_EARLIER, "Move &Earlier\tAlt+Up"},
    {IDS_FRAMES_MOVE_LATER, "Move &Later\tAlt+Down"},
    {IDS_FRAMES_REVERSE, "&Reverse Order"},
    {IDS_FRAMES_SET_DELAY, "Set De&lay..."},
    {IDS_DELAY_TITLE, "Set Delay"},
    {IDS_DELAY_FRAMES, "&Frames (2-5,7,-1 or all):"},
    {IDS_DELAY_VALUE, "&Delay in 1/100 s (10, +2 to add, x0.5 to scale):"},
    {IDS_CANNOT_DELETE_LAST_FRAME, "The last frame cannot be deleted."},
    {IDS_FRAME_COMMAND_REFUSED, "%s"},
    {IDS_FRAMES_EXPORT_PNG, "E&xport Frame(s) as PNG..."},
    {IDS_EXPORT_PNG_TITLE, "Export Frames as PNG"},
    {IDS_EXPORT_PNG_CURRENT, "&This frame"},
    {IDS_EXPORT_PNG_ALL, "&All frames"},
    {IDS_EXPORT_PNG_SELECTED, "&Selected frames (%1)"},
    {IDS_EXPORT_PNG_COMPOSED, "&Composed, as a viewer shows it"},
    {IDS_EXPORT_PNG_RAW, "&Raw: the frame's own pixels, transparency kept"},
    {IDS_EXPORT_PNG_FOLDER, "Folder for the PNG files (frame-001.png, ...)"},
    {IDS_EXPORT_PNG_FAILED, "The frames could not be written as PNG files: %s"},
    {IDS_FRAMES_INSERT, "&Insert Frames from File..."},
    {IDS_INSERT_FRAMES_TITLE, "Insert Frames after the Current Frame"},
    {IDS_INSERT_FRAMES_FILTER, "GIF and PNG Files (*.gif;*.png)|*.gif;*.png|All Files (*.*)|*.*|"},
    {IDS_INSERT_FRAMES_LOCAL, "Give each PNG file a local palette of its own"},
    {IDS_INSERT_FRAMES_FAILED, "No frame was inserted: %s"},
    {IDS_FRAME_RANGE, "%1 - %2 (%3 frames)"},
    {IDS_PALETTE_SAVE_FILTER,
     "Palette File (*.pal)|*.pal|GIMP Palette (*.gpl)|*.gpl|Adobe Color Table (*.act)|*.act|"
     "Hex Color List (*.hex)|*.hex|All Files (*.*)|*.*|"},
    {IDS_BROWSER_DECIDES, "Web browser decides"},
    {IDS_PERSONAL_COMMENT, "Personal comment"},
    {IDS_GIF_FILTER, "GIF File (*.gif)|*.gif|All Files (*.*)|*.*|"},
    {IDS_SAVE_PALETTE_FILE, "Save Palette File"},
    {IDS_SAVE_SELECTED_COLORS,
     "To save the selected colors as a palette file,\nclick 'Yes'. Click 'No' to save all colors."},
    {IDS_REPLACE_FROM_FILE, "You can select multiple colors to be replaced by the colors in a palette file."},
    {IDS_LOAD_ADDS, "The colors in the palette file will be added to the current palette."},
    {IDS_LOAD_ADD_OR_REPLACE,
     "You can decide how the colors in the palette file are to be loaded into the current palette.\nClick 'Yes' to add "
     "colors or 'No' to replace the current palette."},
    {IDS_LOAD_REPLACES_SELECTED, "The colors in the palette file will replace the currently selected entries."},
    {IDS_LOAD_MERGE_OR_REPLACE,
     "You can decide how the colors in the palette file are to be loaded into the current palette.\nClick 'Yes' to "
     "merge colors into currently selected entries or 'No' to replace the current palette."},
    {IDS_LOAD_MERGE_OR_ADD,
     "You can decide how the colors in the palette file are to be loaded.\nClick 'Yes' to merge colors into currently "
     "selected entries, or 'No' to add colors into current palette."},
    {IDS_LOCAL_PALETTE, "Local Palette"},
    {IDS_GLOBAL_PALETTE, "Global Palette"},
    {IDS_STAGE_ANALYZING, "Analyzing GIF information..."},
    {IDS_STAGE_REMOVING_UNUSED_COLORS, "Removing unused colors..."},
    {IDS_STAGE_REMOVING_REDUNDANT_PIXELS, "Removing redundant pixels..."},
    {IDS_STAGE_COLLECTING_FINAL, "Collecting final GIF information..."},
    {IDS_STAGE_COLLECTING_COLORS, "Collecting color information..."},
    {IDS_OPERATION_ABORTED, "The operation is aborted."},
    {IDS_YES, "Yes"},
    {IDS_NO, "No"},
    {IDS_WIZARD_GLOBAL_PALETTE, "Create a Global Optimized Palette:"},
    {IDS_WIZARD_COLOR_COUNT, "The number of colors for Global Optimized Palette:"},
    {IDS_WIZARD_ANALYZE_COLORS, "Analyze color usage:"},
    {IDS_WIZARD_DITHER, "Dither the image layer:"},
    {IDS_WIZARD_REDUNDANT_PIXELS, "Remove redundant pixels:"},
    {IDS_WIZARD_KEEP_COMMENTS, "Keep all comment blocks:"},
    {IDS_WIZARD_TITLE, "Optimization Wizard"},
    {IDS_STAGE_GLOBAL_PALETTE, "Creating the Global Optimized Palette..."},
    {IDS_LOOP, "(Loop %d)"},
    {IDS_LOOP_OF, "(Loop %d of %d)"},
    {IDS_INVALID_PALETTE_FILE, "File '%s' is not a valid palette file."},
    {IDS_PALETTE_TOO_SMALL,
     "The file '%s' contains less than 8 colors, and therefore cannot be used as a palette in this program."},
    {IDS_PALETTE_CHANGED, "The colors of the palette have been changed."},
    {IDS_GLOBAL_PALETTE_CHANGED, "The colors of the Global Palette have been changed."},
    {IDS_REMAP_QUESTION,
     "Please click 'Yes' if you want to remap the image colors. Click 'No' to leave the mapping as is."},
    {IDS_CROP_TOO_SMALL, "The crop rectangle must be larger than 4 x 4 (Pixels)."},
    {IDS_NOTHING_TO_OPTIMIZE, "Sorry, the decision you made does not require further optimization."},
    {IDS_GO_BACK_OR_SAVE,
     "Please go back and change some options or continue saving the currently open animation GIF file."},
    {IDS_USES_LOCAL_PALETTE, "This file uses Local Palette in some frames. "},
    {IDS_LOCAL_TRANSPARENT_UNCHANGED, "Transparent index is not changed in frames that use a Local Palette."},
    {IDS_SAVE_BEFORE_QUIT, "%s has not been saved. Do you want to save it before quitting?"},
    {IDS_UNDO_STEP_TOO_LARGE,
     "This change is larger than the whole Undo list can hold, so it cannot be undone, and neither can the "
     "changes before it."},
    {IDS_SAVE_BEFORE_OPEN, "%s has not been saved. Do you want to save it before opening another file?"},
    {IDS_CANNOT_OPEN, "Unable to open the file '%s'."},
    {IDS_CANNOT_SAVE, "Unable to save the file '%s'."},
    {IDS_INTEGER_RANGE, "Please input an integer value between %d and %d."},
    {IDS_CANNOT_CREATE_PALETTE, "Unable to create a new palette."},
    {IDS_CANNOT_ADD_IMAGES, "Unable to add images."},
    {IDS_CANNOT_SAVE_PALETTE, "Unable to save the palette file '%s'."},
    {IDS_CROP_OF, "Crop of %s"},
    {IDS_WILL_ABORT, "Frondel will abort operation."},
    {IDS_CANNOT_FINISH_OPTIMIZATION, "Unable to finish the GIF Optimization process."},
    {IDS_NOT_AVAILABLE, "Not available."},
    {IDS_BYTES, " Bytes"},
    {IDS_CANNOT_FIND, "Cannot find the file '%s'."},
    {IDS_NO_FRAME_TO_OPTIMIZE, "No image layer (frame) to be optimized."},
    {IDS_MINS_SECS, "%d Mins %d Secs"},
    {IDS_CANNOT_ADD_UNDO, "Unable to add this operation to the Undo list."},
    {IDS_NO_MEMORY_TO_START, "Not enough memory to start this program."},
    {IDS_UNDO_FAILED, "Undo operation failed."},
    {IDS_CANNOT_EDIT_IMAGE, "Unable to edit the current image data."},
    {IDS_CANNOT_FILL, "Unable to perform Bucket Fill operation."},
    {IDS_NO_FRAMES_TO_PLAY, "GIF file '%s' does not contain any frames to play."},
    {IDS_SYSTEM_REASON, "%s."},
    {IDS_FILE_ENDS_EARLY,
     "The file '%s' is damaged: it ends before its last block. Its %d complete frames were opened; "
     "saving writes a complete file."},
    {IDS_FILE_ENDS_IN_FRAME,
     "The file '%s' is damaged: it ends inside frame %d. The frames before it were opened, and %d of "
     "that frame's %d rows (the missing rows are left transparent, or in colour 0 when the frame has no "
     "transparent colour); saving writes a complete file."},
    {IDS_OPEN_EMPTY_FILE, "The file is empty."},
    {IDS_OPEN_NOT_GIF, "The file is not a GIF image."},
    {IDS_OPEN_NO_FRAME, "The file is cut short after its header: no frame could be read."},
    {IDS_OPEN_FRAME_TOO_LARGE, "Frame %d is %d x %d pixels; a frame may have at most %s pixels."},
    {IDS_OPEN_TOO_MANY_PIXELS,
     "Frame %d (%d x %d) brings the frames to %s pixels; this computer opens at most %s pixels (a sixteenth of "
     "its memory)."},
    {IDS_NO_FRAME_TO_SAVE, "The animation has no frame; a GIF without an image cannot be saved."},
    {IDS_REGISTRY_KEY, "Software\\Vantro Systems\\Vantro Frondel\\5.0\\Quillet\\"},
    {IDS_REGISTRY_PREFERENCES, "Preferences"},
    {IDS_REGISTRY_PATH_INFO, "PathInfo"},
};

// Gives the index from number to text, built on first use rather than at program start. The array
// holds only constants, so it is ready before any code runs, and a lookup made while another
// file's static objects are being constructed still finds its text.
const std::unordered_map<int, const char*>& Table() {
  // The lambda runs once, even if two threads make the first lookup together, because C++ guards
  // the initialisation of a local static. Filling a local map and returning it lets the finished
  // table be const, so later lookups can only read it.
  static const std::unordered_map<int, const char*> table = [] {
    std::unordered_map<int, const char*> t;
    // emplace does not overwrite: if two rows had the same number, the first would win and the
    // second would be dropped silently. Numbers are shared between dialogs, so check the value and
    // not just the name before adding a row. For example, ID_NEXT_FRAME and ID_PREVIEW_NEXT are
    // both 1025, so the single row for 1025 answers for both with "Next Frame", and a row added
    // for the second name would have no effect.
    for (const Entry& e : kStrings) t.emplace(e.id, e.text);
    return t;
  }();
  // Handing out a reference avoids copying the map, and it also lets QuilletString compare
  // iterators from separate calls, since they all belong to the same object.
  return table;
}

}  // namespace

// Looks a number up and decodes its text into a new QString that the caller owns. An unknown
// number is not an error: the result is a null string and *found becomes false. Pass null for
// found when the difference does not matter. The signature is the one the platform layer's lookup
// hook is given below, so it cannot change on its own.
QString QuilletString(int id, bool* found) {
  auto it = Table().find(id);
  // Written on success and on failure alike, so the caller need not set the flag beforehand.
  if (found) *found = it != Table().end();
  // The end test must come before it->second is read, because the end iterator refers to no entry.
  // Decoding as UTF-8 means a text with non-ASCII characters has to be saved in that encoding in
  // this source.
  return it == Table().end() ? QString() : QString::fromUtf8(it->second);
}

// Run this before the first text is requested through the platform layer, which does not know this
// table until then. Only the function's address is passed, so nothing has to be kept alive, and
// the table itself is still not built until a lookup arrives.
void InstallQuilletStrings() { platform::SetStringLookup(&QuilletString); }

}  // namespace quillet
