/*
 * Supplies the layouts of the optimization wizard's pages and of the progress and result dialogs.
 * A caller passes a page number to OptimizationWizardPage, which picks one of the file-local
 * builders; on its first call that builder hands its own rows to Page, which adds the shared side
 * frame and the common size. The finished table stays in the builder's static, so later requests
 * return the same object. Pages reuse the ids IDC_OW_YES and IDC_OW_NO, so an answer has a meaning
 * only together with the page it was given on.
 */
#include "quillet/resources/templates.h"

#include "libs/platform/win_types.h"
#include "quillet/resources/quillet_ids.h"

using namespace quillet;

namespace templates {

namespace {

using K = platform::ControlKind;

// Every page is 300 x 142 units with the side picture's frame at the left edge; the texts
// start at 96 units.
platform::DialogTemplate Page(int id, std::vector<platform::ControlTemplate> controls) {
  // The frame goes in front of the page's own rows, so no builder lists it and it is the first
  // control of every page. It is 88 units wide, which leaves a gap of 8 before the texts at 96.
  controls.insert(controls.begin(), {IDC_OW_SIDE_FRAME, K::Frame, nullptr, 0, 0, 88, 136});
  // The list was taken by value and is moved into the result, so it must not be used after this
  // line. The size has to hold the fullest page: texts end at 296 (96 + 200) of 300, and the
  // lowest row, the presets check box of Spal, ends at 140 (130 + 10) of 142.
  return {id, "", 300, 142, false, std::move(controls)};
}

// Welcome page, and the fallback of OptimizationWizardPage. Each answer sits at 104 with its
// explanation indented to 116. Fixed texts have negative ids that differ within a page and start
// again at -1 on the next one, so they do not identify a text across pages. The check box takes P
// as its access key because O already belongs to "N&o".
const platform::DialogTemplate& Spal() {
  static const platform::DialogTemplate t = Page(
      IDD_OW_SPAL,
      {{-1, K::Label, "Welcome to the Optimization Wizard!", 96, 2, 200, 10},
       {-2, K::Label,
        "A Global Optimized Palette is a dynamic Global Palette that grows as colors from each image layer's "
        "(frame's) Local Palette is added to it and considerably reduces your overall file size. ",
        96, 15, 200, 34},
       {-3, K::Label,
        "Do you want the Optimization Wizard to create a Global Optimized Palette to be used by all the image "
        "layers (frames) of the animation? ",
        96, 50, 200, 26},
       {IDC_OW_YES, K::AutoRadio, "&Yes (Recommended)", 104, 77, 190, 10},
       {-4, K::Label, "Select this option to control the number of colors used by the Global Optimized Palette.",
        116, 88, 180, 18},
       {IDC_OW_NO, K::AutoRadio, "N&o", 104, 106, 190, 10},
       {-5, K::Label, "Select this option to leave the original image colors untouched.", 116, 117, 180, 10},
       {IDC_OW_WITH_PRESETS, K::CheckBox, "O&ptimize with presets", 96, 130, 200, 10}});
  return t;
}

// Asks for the number of colours and for dithering. The number row is a chain: the label ends at
// 162 (96 + 66) where the edit starts, and the edit ends at 196 (162 + 34) where the spin starts,
// so widening one moves the rest. The range text has an id of its own, unlike the other fixed
// labels here.
const platform::DialogTemplate& Clrs() {
  static const platform::DialogTemplate t = Page(
      IDD_OW_CLRS,
      {{-1, K::Label, "How many colors do you want the Global Optimized Palette to contain?", 96, 2, 200, 18},
       {-2, K::Label, "N&umber of colors: ", 96, 28, 66, 10},
       {IDC_OW_COLORS, K::NumberEdit, nullptr, 162, 26, 34, 12},
       {IDC_OW_COLORS_SPIN, K::Spin, nullptr, 196, 26, 10, 12},
       {IDC_OW_COLORS_RANGE, K::Label, "(8...888)", 212, 28, 80, 10},
       {-3, K::Label,
        "Note: Fewer colors, while reducing your overall file size considerably, may adversely effect image "
        "quality.",
        96, 46, 200, 26},
       {-4, K::Label,
        "Should Frondel dither the colors in each image layer as they are mapped to the Global Optimized "
        "Palette?",
        96, 76, 200, 26},
       {IDC_OW_YES, K::AutoRadio, "&Yes (Recommended for Photo-oriented images)", 104, 104, 190, 10},
       {IDC_OW_NO, K::AutoRadio, "N&o (Recommended for Text-oriented images)", 104, 118, 190, 10}});
  return t;
}

// Asks about colour usage per image, with the same answer ids as Spal and Clrs.
const platform::DialogTemplate& Clrs2() {
  static const platform::DialogTemplate t = Page(
      IDD_OW_CLRS2,
      {{-1, K::Label, "Do you want Frondel to analyze the color usage for each image?", 96, 2, 200, 18},
       {IDC_OW_YES, K::AutoRadio, "&Yes (Recommended)", 104, 28, 190, 10},
       {-2, K::Label,
        "Select this option to have Frondel remove unused colors from each frame's Local Palette and merge the "
        "remaining colors with the Global Palette (where it is possible).",
        116, 40, 180, 44},
       {IDC_OW_NO, K::AutoRadio, "N&o", 104, 88, 190, 10},
       {-3, K::Label, "Select this option if you want to leave the current palettes unmodified.", 116, 100, 180, 18}});
  return t;
}

// Two separate questions on one page, so the second pair of radio buttons needs its own ids. No
// row marks where a radio group begins; the pairs differ only in their ids and in the label
// between them. The second pair uses E, or no access key, since Y and O are taken by the first.
const platform::DialogTemplate& Option() {
  static const platform::DialogTemplate t = Page(
      IDD_OW_OPTION,
      {{-1, K::Label, "Do you want to remove the redundant pixels between image layers (frames)?", 96, 2, 200, 18},
       {IDC_OW_YES, K::AutoRadio, "&Yes (Recommended)", 104, 26, 190, 10},
       {IDC_OW_NO, K::AutoRadio, "N&o", 104, 40, 190, 10},
       {-2, K::Label, "Do you want to remove all comment blocks to further reduce file size?", 96, 64, 200, 18},
       {IDC_OW_REMOVE_COMMENTS, K::AutoRadio, "Y&es (Recommended)", 104, 88, 190, 10},
       {IDC_OW_KEEP_COMMENTS, K::AutoRadio, "No", 104, 102, 190, 10}});
  return t;
}

// Closing page. The summary list has no lines in its row, only room for them: it ends at 100 (14 +
// 86), just above the closing text at 104.
const platform::DialogTemplate& Done() {
  static const platform::DialogTemplate t = Page(
      IDD_OW_DONE,
      {{-1, K::Label, "Here are the options you've selected:", 96, 2, 200, 10},
       {IDC_OW_SUMMARY, K::ListBox, nullptr, 96, 14, 200, 86},
       {-2, K::Label, "Check your settings and then click the 'Finish' button to begin optimizing your animation.",
        96, 104, 200, 18},
       {IDC_OW_SAVE_DEFAULT, K::CheckBox, "&Save above as the default optimization presets", 96, 126, 200, 10}});
  return t;
}

}  // namespace

const platform::DialogTemplate& OptimizationWizardPage(int id) {
  switch (id) {
    case IDD_OW_CLRS: return Clrs();
    case IDD_OW_CLRS2: return Clrs2();
    case IDD_OW_OPTION: return Option();
    case IDD_OW_DONE: return Done();
    // IDD_OW_SPAL and every number without a case land here, so the function returns a usable
    // template for any id. A new page therefore needs its own case, or the welcome page appears in
    // its place.
    default: return Spal();
  }
}

// The title is set when the dialog starts; the hidden Cancel button lets Esc reach it.
const platform::DialogTemplate& OptimizeProgress() {
  // The Cancel button covers 163 to 213 across and starts at 42, on top of the right end of the
  // progress bar. That does no harm only as long as the button stays hidden; to show it, the
  // dialog would need another row of space.
  static const platform::DialogTemplate t{
      IDD_OPTIMIZE_PROGRESS, "", 220, 62, false,
      {
          {IDC_PROGRESS_TITLE, K::Label, "GIF Optimization - Processing... (press the Esc key to abort this operation)",
           7, 6, 206, 18},
          {-1, K::Label, "Current status:", 7, 28, 56, 9},
          {IDC_PROGRESS_STATUS, K::Label, nullptr, 63, 28, 150, 9},
          {IDC_PROGRESS_BAR, K::Progress, nullptr, 7, 42, 206, 11},
          {win::IDCANCEL, K::PushButton, "Cancel", 163, 42, 50, 14},
      }};
  return t;
}

// A small grid: labels at 7, sizes at 88, times at 170, with rows 12 units apart from 19 on. The
// percentage has a value only in the size column.
const platform::DialogTemplate& OptimizeResult() {
  // The accepting button reads "Save As..." but has the id IDOK, so code that handles the result
  // meets a save request as an ordinary OK. The other two commands have ids of their own and need
  // their own handling. The line speed is plain text here, so the code that works out the times
  // has to agree with it.
  static const platform::DialogTemplate t{
      IDD_OPTIMIZE_RESULT, "GIF Optimization", 256, 124, false,
      {
          {-1, K::Label, "File size", 88, 6, 76, 9},
          {-2, K::Label, "Download time", 170, 6, 80, 9},
          {-3, K::Label, "Before optimization:", 7, 19, 80, 9},
          {-4, K::Label, "After optimization:", 7, 31, 80, 9},
          {-5, K::Label, "Saving:", 7, 43, 80, 9},
          {-6, K::Label, "Percentage:", 7, 55, 80, 9},
          {IDC_RESULT_SIZE_BEFORE, K::Label, nullptr, 88, 19, 80, 9},
          {IDC_RESULT_SIZE_AFTER, K::Label, nullptr, 88, 31, 80, 9},
          {IDC_RESULT_SIZE_SAVED, K::Label, nullptr, 88, 43, 80, 9},
          {IDC_RESULT_PERCENTAGE, K::Label, nullptr, 88, 55, 80, 9},
          {IDC_RESULT_TIME_BEFORE, K::Label, nullptr, 170, 19, 80, 9},
          {IDC_RESULT_TIME_AFTER, K::Label, nullptr, 170, 31, 80, 9},
          {IDC_RESULT_TIME_SAVED, K::Label, nullptr, 170, 43, 80, 9},
          {-7, K::Label, "Download time is calculated based on 28.8 KBPS", 7, 70, 242, 9},
          {IDC_RESULT_OPEN_ANOTHER, K::CheckBox, "&Open in another window after saving", 7, 84, 242, 10},
          {ID_RESULT_ANOTHER_TRY, K::PushButton, "&Another Try...", 7, 102, 56, 14},
          {ID_RESULT_PREVIEW, K::PushButton, "&Preview", 69, 102, 56, 14},
          {win::IDOK, K::DefPushButton, "&Save As...", 131, 102, 56, 14},
          {win::IDCANCEL, K::PushButton, "&Cancel", 193, 102, 56, 14},
      }};
  return t;
}

}  // namespace templates
