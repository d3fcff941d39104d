#include "quillet/resources/string_table.h"

#include "libs/platform/strings.h"

#include <unordered_map>

namespace {

struct Entry {
  int id;
  const char* text;
};

// Numbers below 20000 are control ids whose text is the control's tool tip.
const Entry kStrings[] = {
    // Tool tips of the main editor window.
    {1025, "Next Frame"},
    {1031, "Zoom In"},
    {1033, "Zoom Out"},
    {1035, "Actual Size"},
    {1045, "Palette Window"},
    {1106, "Image Window"},
    {1206, "Previous Frame"},
    {1207, "Apply transparent index to all images"},
    {1208, "Swap Color"},
    {1218, "Redo"},
    {1256, "Open an existing GIF file"},
    {1257, "File Properties"},
    {1263, "Undo"},
    {1316, "Similarity"},
    {1318, "Select a frame to optimize"},
    {40119, "Transparent"},
    {40120, "Transparent index"},
    {40503, "Eraser Tool"},
    {40504, "Pen Tool"},
    {40505, "Select & Fill Tool"},
    {40506, "Fill Tool"},
    {40507, "Transparent Color"},
    {40508, "Foreground Color"},
    {40509, "Background Color"},
    {40510, "Crop Tool"},
    {40612, "Add Color"},
    {40613, "Delete Color"},
    {40614, "Replace Color"},
    {40615, "Load Palette"},
    {40616, "Save Palette"},
    {40617, "Gradient"},
    {40618, "Sort by"},
    {40622, "Palette Type"},

    // Program strings.
    {22001, "Quillet"},
    {22002, "Insufficient memory."},
    {22003, "Internal error."},
    {22004, "Unknown error."},
    {22005, "This animated GIF file was constructed using Vantro Frondel, visit us at http://www.vantro.com to find out more."},
    {22103, "Comment"},
    {22105, "Frame"},
    {22107, "Do not remove"},
    {22108, "To background color"},
    {22109, "To previous state"},
    {22111, "None"},
    {22129, "Choose a palette file"},
    {22130, "Palette File (*.pal)|*.pal|All Files (*.*)|*.*|"},
    {22140, "Web browser decides"},
    {22142, "Personal comment"},
    {22146, "GIF File (*.gif)|*.gif|All Files (*.*)|*.*|"},
    {22147, "Save Palette File"},
    {22148, "To save the selected colors as a palette file,\nclick 'Yes'. Click 'No' to save all colors."},
    {22149, "You can select multiple colors to be replaced by the colors in a palette file."},
    {22150, "The colors in the palette file will be added to the current palette."},
    {22151, "You can decide how the colors in the palette file are to be loaded into the current palette.\nClick 'Yes' to add colors or 'No' to replace the current palette."},
    {22152, "The colors in the palette file will replace the currently selected entries."},
    {22153, "You can decide how the colors in the palette file are to be loaded into the current palette.\nClick 'Yes' to merge colors into currently selected entries or 'No' to replace the current palette."},
    {22154, "You can decide how the colors in the palette file are to be loaded.\nClick 'Yes' to merge colors into currently selected entries, or 'No' to add colors into current palette."},
    {22157, "Local Palette"},
    {22158, "Global Palette"},
    {22190, "Analyzing GIF information..."},
    {22192, "Removing unused colors..."},
    {22195, "Removing redundant pixels..."},
    {22196, "Collecting final GIF information..."},
    {22197, "Collecting color information..."},
    {22200, "The operation is aborted."},
    {22201, "Yes"},
    {22202, "No"},
    {22203, "Create a Global Optimized Palette:"},
    {22204, "The number of colors for Global Optimized Palette:"},
    {22205, "Analyze color usage:"},
    {22206, "Dither the image layer:"},
    {22207, "Remove redundant pixels:"},
    {22208, "Keep all comment blocks:"},
    {22209, "Optimization Wizard"},
    {22210, "Creating the Global Optimized Palette..."},
    {22238, "(Loop %d)"},
    {22239, "(Loop %d of %d)"},
    {22507, "File '%s' is not a valid palette file."},
    {22518, "The file '%s' contains less than 8 colors, and therefore cannot be used as a palette in this program."},
    {22521, "The colors of the palette have been changed."},
    {22522, "The colors of the Global Palette have been changed."},
    {22523, "Please click 'Yes' if you want to remap the image colors. Click 'No' to leave the mapping as is."},
    {22526, "The crop rectangle must be larger than 4 x 4 (Pixels)."},
    {22529, "Sorry, the decision you made does not require further optimization."},
    {22530, "Please go back and change some options or continue saving the currently open animation GIF file."},
    {22531, "This file uses Local Palette in some frames. "},
    {22532, "Transparent index is not changed in frames that use a Local Palette."},
    {22533, "%s has not been saved. Do you want to save it before quitting?"},
    {23001, "Unable to open the file '%s'."},
    {23002, "Unable to save the file '%s'."},
    {23003, "Please input an integer value between %d and %d."},
    {23004, "Unable to create a new palette."},
    {23007, "Unable to add images."},
    {23011, "Unable to save the palette file '%s'."},
    {23021, "Crop of %s"},
    {23023, "Frondel will abort operation."},
    {23026, "Unable to finish the GIF Optimization process."},
    {23028, "Not available."},
    {23029, " Bytes"},
    {23035, "Cannot find the file '%s'."},
    {23038, "No image layer (frame) to be optimized."},
    {23039, "%d Mins %d Secs"},
    {23045, "Unable to add this operation to the Undo list."},
    {23048, "Not enough memory to start this program."},
    {23049, "Undo operation failed."},
    {23052, "Unable to edit the current image data."},
    {23053, "Unable to perform Bucket Fill operation."},
    {23054, "GIF file '%s' does not contain any frames to play."},
    {23060, "%s."},
    {24001, "Software\\Vantro Systems\\Vantro Frondel\\5.0\\Quillet\\"},
    {24002, "Preferences"},
    {24006, "PathInfo"},
};

const std::unordered_map<int, const char*>& Table() {
  static const std::unordered_map<int, const char*> table = [] {
    std::unordered_map<int, const char*> t;
    for (const Entry& e : kStrings) t.emplace(e.id, e.text);
    return t;
  }();
  return table;
}

}  // namespace

QString QuilletString(int id, bool* found) {
  auto it = Table().find(id);
  if (found) *found = it != Table().end();
  return it == Table().end() ? QString() : QString::fromUtf8(it->second);
}

void InstallQuilletStrings() { platform::SetStringLookup(&QuilletString); }
